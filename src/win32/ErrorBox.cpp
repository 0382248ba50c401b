#include "ErrorBox.h"

#include "WideText.h"
#include "WindowDesign.h"
#include "WindowPlacement.h"

namespace brelvo {

namespace {

// The box being shown: the hook that finishes it once it is made, the window it keeps in sight
// and whether it stands above the topmost windows. One box at a time: it is modal.
struct Showing {
    HHOOK hook = nullptr;
    HWND keepInSight = nullptr;
    bool topmost = false;
};
Showing g_showing;

WindowPlacement::Rect ToPlacement(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void GiveProgramIcon(HWND box) {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const auto big =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    const auto small =
        static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// Clear of the window, on the work area of the monitor it stands on.
void PlaceClearOf(HWND box, HWND window) {
    RECT frame{};
    RECT boxFrame{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    if (!GetWindowRect(window, &frame) || !GetWindowRect(box, &boxFrame) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return;
    }
    const auto place = WindowPlacement::ClearOf(ToPlacement(frame), boxFrame.right - boxFrame.left,
                                                boxFrame.bottom - boxFrame.top, ToPlacement(monitor.rcWork));
    SetWindowPos(box, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The box is the system's own dialog, centred by the system and with the system's icon on its
// frame: once it is made, before it is shown, it gets the program's icon and its place. Wine
// leaves MB_TOPMOST aside: the box is made topmost here.
LRESULT CALLBACK FinishBox(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        GiveProgramIcon(box);
        if (g_showing.keepInSight != nullptr) {
            PlaceClearOf(box, g_showing.keepInSight);
        }
        if (g_showing.topmost) {
            SetWindowPos(box, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        UnhookWindowsHookEx(g_showing.hook);
        g_showing.hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ErrorBox::Show(HWND owner, const std::string& text, HWND keepInSight) {
    const std::wstring wide = WideText(text);
    const std::wstring title = WideText(WindowDesign::ErrorBox::kTitle);
    g_showing.keepInSight = keepInSight;
    // Owned by another window, the box stands above the one it keeps in sight only as a topmost one.
    g_showing.topmost = keepInSight != nullptr && keepInSight != owner;
    g_showing.hook = SetWindowsHookExW(WH_CBT, &FinishBox, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, wide.c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
    if (g_showing.hook != nullptr) {
        UnhookWindowsHookEx(g_showing.hook);
    }
    g_showing = {};
}

}  // namespace brelvo
