#include "DialogShown.h"

#include <windows.h>

#include <string>

#include "WideText.h"

namespace brelvo::test {

namespace {

// A timer procedure takes no context: what it looks for and whether it came live here.
std::wstring g_title;
bool g_shown = false;

void CALLBACK CancelDialogWhenUp(HWND, UINT, UINT_PTR, DWORD) {
    const HWND dialog = FindWindowW(L"#32770", g_title.c_str());
    if (dialog != nullptr && !g_shown) {
        g_shown = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
}

}  // namespace

bool DialogShown(const char* title, const std::function<void()>& show) {
    g_title = WideText(title);
    g_shown = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CancelDialogWhenUp);
    show();
    const ULONGLONG end = GetTickCount64() + 5000;
    while (!g_shown && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    KillTimer(nullptr, timer);
    return g_shown;
}

}  // namespace brelvo::test
