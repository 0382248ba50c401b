#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "ScaledDesign.h"

namespace brelvo {

// A top-level window of the program on the system's own window procedure. The object is
// attached to its window at WM_NCCREATE and let go at WM_NCDESTROY, or before its window is
// destroyed with it; nothing a handler raises unwinds through the system's frames: it is shown
// in the error box, and the window goes on. Moved to a monitor with another scale, the window
// takes the design at the new DPI, sized for it where the system proposes.
class Window {
public:
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND Hwnd() const { return m_window; }
    bool Visible() const { return IsWindowVisible(m_window) != FALSE; }

protected:
    explicit Window(int designTextHeight);

    // Registers a class whose windows are Window objects; raises SystemError when it cannot.
    static void RegisterWindowClass(HINSTANCE instance, const wchar_t* name, HICON icon);
    // Creates the window, sized so that its client area has the design's size at its DPI;
    // raises SystemError when there is no window.
    void Create(HINSTANCE instance, const wchar_t* className, const std::string& title, DWORD style,
                DWORD extendedStyle, HWND owner, int clientWidth, int clientHeight);
    const ScaledDesign& Scaled() const { return *m_scaled; }

    // One message; what a window does not handle goes to Window::OnMessage.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Places the controls and gives them the design's font at the window's DPI.
    virtual void LayOut() = 0;
    // Shows a failure raised while a message was handled (the error box, owned by this window).
    virtual void ShowHandlerFailure(const std::string& text);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Shows a handler's failure; a failure to show it ends in the box prepared for it.
    void Failed(std::exception_ptr failure) noexcept;
    void OnDpiChanged(UINT dpi, const RECT& proposed);
    // Sizes the window so that its client area has the design's size at its scale; moves its
    // frame's top left corner to the place given.
    void FitClientArea(const POINT* place);

    HWND m_window = nullptr;
    int m_designTextHeight;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    std::unique_ptr<ScaledDesign> m_scaled;
    // Made before any handler runs: when even showing a failure fails, nothing is left to
    // allocate.
    std::wstring m_lastResortText;
    std::wstring m_title;
};

}  // namespace brelvo
