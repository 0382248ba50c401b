#include "WindowSystem.h"

#include <windows.h>

#include <algorithm>

#include "WindowDesign.h"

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

bool WindowSystem::AnswerUntil(const std::function<bool()>& done) {
    // A condition may come true without a message of ours (the window manager acting): looked at
    // again at least this often.
    constexpr ULONGLONG kLook = 20;
    const ULONGLONG end =
        GetTickCount64() + static_cast<ULONGLONG>(WindowDesign::kWindowManagerPatience.count());
    bool held = done();
    for (ULONGLONG now = GetTickCount64(); !held && now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(std::min(end - now, kLook)),
                                    QS_SENDMESSAGE | QS_POSTMESSAGE | QS_PAINT, 0);
        if (!HandlePending()) {
            break;
        }
        held = done();
    }
    return held;
}

}  // namespace brelvo
