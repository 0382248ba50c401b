// window_texts TITLE: prints, one a line in UTF-8, the texts of the shown windows whose title
// begins with TITLE and of every control in them: what a user reads there. The package tests
// read the installer's and uninstaller's pages with it, another program's windows.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::wstring TextOf(HWND window) {
    // WM_GETTEXT is carried across programs; GetWindowTextW would not ask another program's
    // controls for their text.
    wchar_t text[8192] = {};
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, sizeof(text) / sizeof(text[0]), reinterpret_cast<LPARAM>(text),
                        SMTO_ABORTIFHUNG, 2000, &copied);
    return text;
}

void Print(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size, nullptr,
                        nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fputc('\n', stdout);
}

BOOL CALLBACK PrintControl(HWND control, LPARAM) {
    if (IsWindowVisible(control)) {
        Print(TextOf(control));
    }
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM title) {
    const std::wstring text = TextOf(window);
    if (IsWindowVisible(window) && text.starts_with(reinterpret_cast<const wchar_t*>(title))) {
        Print(text);
        EnumChildWindows(window, &PrintControl, 0);
    }
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    EnumWindows(&PrintWindow, reinterpret_cast<LPARAM>(argc > 1 ? argv[1] : L""));
    return std::fflush(stdout) == 0 ? 0 : 1;
}
