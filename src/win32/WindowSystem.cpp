#include "WindowSystem.h"

#include <windows.h>

namespace brelvo {

namespace {

bool HandlePending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0,
                        PM_REMOVE | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE | PM_QS_PAINT)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace

void WindowSystem::Answer() {
    // Lets the system look at its queues first (Wine turns the X server's events into messages
    // only then), without waiting.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    HandlePending();
}

void WindowSystem::AnswerFor(unsigned milliseconds) {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now),
                                    QS_SENDMESSAGE | QS_POSTMESSAGE | QS_PAINT, 0);
        if (!HandlePending()) {
            return;
        }
    }
}

}  // namespace brelvo
