#include "ErrorBox.h"

#include "WideText.h"
#include "WindowDesign.h"

namespace brelvo {

namespace {

HHOOK g_hook = nullptr;

// The box is the system's own dialog, with the system's icon on its frame: once it is created,
// it gets the program's.
LRESULT CALLBACK GiveIcon(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        const auto box = reinterpret_cast<HWND>(wParam);
        const HINSTANCE program = GetModuleHandleW(nullptr);
        const auto big = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                       GetSystemMetrics(SM_CXICON),
                                                       GetSystemMetrics(SM_CYICON), LR_SHARED));
        const auto small = static_cast<HICON>(LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                         GetSystemMetrics(SM_CXSMICON),
                                                         GetSystemMetrics(SM_CYSMICON), LR_SHARED));
        SendMessageW(box, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
        SendMessageW(box, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void ErrorBox::Show(HWND owner, const std::string& text) {
    g_hook = SetWindowsHookExW(WH_CBT, &GiveIcon, nullptr, GetCurrentThreadId());
    MessageBoxW(owner, WideText(text).c_str(), WideText(WindowDesign::ErrorBox::kTitle).c_str(),
                MB_OK | MB_ICONSTOP);
    if (g_hook != nullptr) {
        UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

}  // namespace brelvo
