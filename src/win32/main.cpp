#include <windows.h>

#include <commctrl.h>
#include <stdlib.h>

#include <exception>
#include <string>
#include <vector>

#include "FailureText.h"
#include "MainWindow.h"
#include "ProgramInfo.h"
#include "ProgressWindow.h"
#include "StartArguments.h"
#include "WideText.h"
#include "WindowDesign.h"

namespace {

// The command line as UTF-8, each argument whole whatever the system's code page.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    for (int i = 1; i < __argc; ++i) {
        arguments.push_back(brelvo::Utf8Text(__wargv[i]));
    }
    return arguments;
}

// What --help and --version say, or a wrong option: where the program's output was sent, else
// in the console it was started from, else (from Explorer or a shortcut) in a box.
int Tell(const std::string& text, bool failure) {
    const std::wstring wide = brelvo::WideText(text);
    HANDLE output = GetStdHandle(failure ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    const bool redirected = output != nullptr && output != INVALID_HANDLE_VALUE;
    bool attached = false;
    if (!redirected && AttachConsole(ATTACH_PARENT_PROCESS)) {
        attached = true;
        output = CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, 0, nullptr);
    }
    DWORD mode = 0;
    DWORD written = 0;
    if (output != nullptr && output != INVALID_HANDLE_VALUE && GetConsoleMode(output, &mode)) {
        // A console shows wide text right whatever its code page.
        WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else if (redirected) {
        // A file or a pipe gets the lines Windows' own programs write: UTF-8, ending in CR LF.
        std::string lines;
        for (const char c : text) {
            lines += c == '\n' ? "\r\n" : std::string(1, c);
        }
        WriteFile(output, lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    } else {
        const auto icon = static_cast<UINT>(failure ? MB_ICONSTOP : MB_ICONINFORMATION);
        MessageBoxW(nullptr, wide.c_str(), brelvo::WideText(brelvo::WindowDesign::kApplicationTitle).c_str(),
                    MB_OK | icon);
    }
    if (attached) {
        CloseHandle(output);
        FreeConsole();
    }
    return failure ? 2 : 0;
}

// The windows and the message loop, until the main window is closed.
int Run(HINSTANCE instance, int showCommand, const brelvo::StartArguments& start) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    brelvo::MainWindow form1(instance);
    brelvo::ProgressWindow form2(instance, form1.Hwnd());
    form1.SetProgressWindow(&form2);
    // As "Send to", "Open with" and a drop on the program's icon hand them over: they wait for
    // RUN, named in the title the window shows from the start.
    form1.Presenter().OpenAtStart(start.files);
    ShowWindow(form1.Hwnd(), showCommand);
    UpdateWindow(form1.Hwnd());

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!form1.TranslateKeys(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

// A program that could not make its windows (a window class, a window, a font) says why and
// ends; failures while it runs are shown by its windows and never reach here.
int StartFailed(std::exception_ptr failure) noexcept {
    try {
        MessageBoxW(nullptr, brelvo::WideText(brelvo::FailureText(failure)).c_str(),
                    brelvo::WideText(brelvo::WindowDesign::kApplicationTitle).c_str(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        MessageBoxW(nullptr, L"", nullptr, MB_OK | MB_ICONSTOP);
    }
    return 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    try {
        const brelvo::StartArguments start = brelvo::StartArguments::Parse(Arguments());
        if (start.action == brelvo::StartArguments::Action::Help) {
            return Tell(brelvo::ProgramInfo::Usage(), false);
        }
        if (start.action == brelvo::StartArguments::Action::Version) {
            return Tell(brelvo::ProgramInfo::About(), false);
        }
        if (!start.unknown.empty()) {
            return Tell(brelvo::ProgramInfo::UnknownOption(start.unknown.front()), true);
        }
        return Run(instance, showCommand, start);
    } catch (...) {
        return StartFailed(std::current_exception());
    }
}
