#pragma once

#include <windows.h>

#include <string>

#include "Owned.h"
#include "ProgressPresenter.h"
#include "ProgressView.h"
#include "Window.h"

namespace brelvo {

// The stay-on-top progress window, Form2, shown during a run: the file and block being
// converted, and the bar. Its presenter decides what it shows and when; it draws. It belongs to
// a hidden window of the program, so it has no taskbar button and stays up while the main window
// is minimized.
class ProgressWindow : public Window, private ProgressView {
public:
    ProgressWindow(HINSTANCE instance, HWND mainWindow);
    ~ProgressWindow() override;

    ProgressPresenter& Presenter() { return m_presenter; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void LayOut() override;
    // Above every window while the program is active, among the others while another is.
    void KeepAbove(bool above);
    SIZE LabelSize(const std::wstring& text) const;

    // ProgressView
    void SetStatusLine(const std::string& line) override;
    void SetBar(bool visible, int position) override;
    bool IsShown() const override { return Visible(); }
    void Paint() override { UpdateWindow(Hwnd()); }
    void AnswerWindowSystem() override;
    WindowPlacement::Rect Frame() const override;
    std::optional<WindowPlacement::Rect> MainWindowFrame() const override;
    void MoveTo(WindowPlacement::Point place) override;
    void ShowInFront() override;
    void Hide() override;

    HWND m_mainWindow;
    // Never shown: owning the progress window keeps it off the taskbar without tying it to the
    // main window, which is minimized while dropped files are converted. It goes when the
    // progress window does, also when making the progress window fails.
    Owned<HWND, &DestroyWindow> m_owner;
    HWND m_label = nullptr;
    HWND m_bar = nullptr;
    std::wstring m_text;
    ProgressPresenter m_presenter{*this};
};

}  // namespace brelvo
