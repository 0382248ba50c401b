#include <windows.h>

#include <commctrl.h>

#include "MainWindow.h"
#include "ProgressWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);

    brelvo::MainWindow form1(instance);
    brelvo::ProgressWindow form2(instance, form1.Hwnd());
    form1.SetProgressWindow(&form2);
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
