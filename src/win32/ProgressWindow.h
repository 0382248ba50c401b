#pragma once

#include <windows.h>

#include <string>

#include "Progress.h"
#include "ProgressListener.h"
#include "Window.h"

namespace brelvo {

// The stay-on-top progress window, Form2, shown during a run: the file and block being
// converted, and the bar. It draws the progress it is handed at once, while a run keeps the
// message loop waiting; the presenter's throttle bounds how often. It belongs to a hidden
// window of the program, so it has no taskbar button and stays up while the main window is
// minimized.
class ProgressWindow : public Window, public ProgressListener {
public:
    ProgressWindow(HINSTANCE instance, HWND mainWindow);
    ~ProgressWindow() override;

    // Shows the window normal and in front, and returns once it is fully drawn. The first
    // showing centres it over the main window; later ones keep where the user left it.
    void ShowAndPaint(const Progress& progress);
    void Hide();

    void ProgressChanged(const Progress& progress) override;
    void ProgressSettled(const Progress& progress) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LayOut() override;
    void Draw(const Progress& progress);
    // Above every window while the program is active, among the others while another is.
    void KeepAbove(bool above);
    SIZE LabelSize(const std::wstring& text) const;

    HWND m_mainWindow;
    HWND m_owner = nullptr;
    HWND m_label = nullptr;
    HWND m_bar = nullptr;
    std::wstring m_text;
    bool m_placed = false;
    bool m_drawing = false;
};

}  // namespace brelvo
