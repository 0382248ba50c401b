#include "BoxText.h"

#include <windows.h>

#include "WideText.h"

namespace brelvo::test {

namespace {

// A timer procedure takes no context: what it looks for and finds lives here.
std::wstring g_title;
std::wstring g_text;

void CALLBACK CloseBoxWhenUp(HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = FindWindowW(L"#32770", g_title.c_str());
    if (box == nullptr) {
        return;
    }
    KillTimer(nullptr, timer);
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    g_text = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

}  // namespace

std::string BoxText(const char* title, const std::function<void()>& show) {
    g_title = WideText(title);
    g_text.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, &CloseBoxWhenUp);
    show();
    KillTimer(nullptr, timer);
    return Utf8Text(g_text);
}

}  // namespace brelvo::test
