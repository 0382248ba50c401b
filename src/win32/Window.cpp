#include "Window.h"

#include <new>
#include <utility>

#include "ErrorBox.h"
#include "FailureText.h"
#include "SystemError.h"
#include "WideText.h"
#include "WindowDesign.h"

namespace brelvo {

Window::Window(int designTextHeight)
    : m_designTextHeight(designTextHeight),
      m_lastResortText(WideText(FailureText(std::make_exception_ptr(std::bad_alloc())))),
      m_title(WideText(WindowDesign::kApplicationTitle)) {}

Window::~Window() {
    if (m_window != nullptr) {
        // Let go first: what the window is sent while it goes finds no half-destroyed object.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        DestroyWindow(m_window);
    }
}

void Window::RegisterWindowClass(HINSTANCE instance, const wchar_t* name, HICON icon) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof(WNDCLASSEXW);
    form.lpfnWndProc = &WindowProc;
    form.hInstance = instance;
    form.hIcon = icon;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    form.lpszClassName = name;
    if (RegisterClassExW(&form) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw SystemError::Last();
    }
}

void Window::Create(HINSTANCE instance, const wchar_t* className, const std::string& title, DWORD style,
                    DWORD extendedStyle, HWND owner, int clientWidth, int clientHeight) {
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    SetLastError(ERROR_SUCCESS);
    if (CreateWindowExW(extendedStyle, className, WideText(title).c_str(), style, CW_USEDEFAULT,
                        CW_USEDEFAULT, 0, 0, owner, nullptr, instance, this) == nullptr) {
        throw SystemError::Last();
    }
    m_scaled = std::make_unique<ScaledDesign>(GetDpiForWindow(m_window), m_designTextHeight);
    const SIZE outer = m_scaled->OuterSize(m_window, m_clientWidth, m_clientHeight);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FitClientArea(nullptr);
}

// The frame as the window really has it: the system may draw it for another DPI than the
// window's own (Wine draws every frame at the system's), and a frame computed for the window's
// DPI would then leave the client area larger or smaller than designed.
void Window::FitClientArea(const POINT* place) {
    RECT frame{};
    RECT client{};
    GetWindowRect(m_window, &frame);
    GetClientRect(m_window, &client);
    const int width = m_scaled->Length(m_clientWidth) + (frame.right - frame.left) - client.right;
    const int height = m_scaled->Length(m_clientHeight) + (frame.bottom - frame.top) - client.bottom;
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (place == nullptr) {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(m_window, nullptr, place != nullptr ? place->x : 0, place != nullptr ? place->y : 0, width,
                 height, flags);
}

LRESULT CALLBACK Window::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->m_window = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        if (message == WM_DPICHANGED) {
            self->OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        }
        return self->OnMessage(message, wParam, lParam);
    } catch (...) {
        self->Failed(std::current_exception());
        return 0;
    }
}

void Window::Failed(std::exception_ptr failure) noexcept {
    try {
        ShowHandlerFailure(FailureText(failure));
    } catch (...) {
        MessageBoxW(m_window, m_lastResortText.c_str(), m_title.c_str(), MB_OK | MB_ICONSTOP);
    }
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void Window::ShowHandlerFailure(const std::string& text) {
    ErrorBox::Show(m_window, text);
}

// The design at the new DPI is made whole before anything changes: the controls take the new
// font, and the old one goes only once no control holds it. The window keeps the design's
// client size at the new scale, where the system proposes to put it.
void Window::OnDpiChanged(UINT dpi, const RECT& proposed) {
    std::unique_ptr<ScaledDesign> previous =
        std::exchange(m_scaled, std::make_unique<ScaledDesign>(dpi, m_designTextHeight));
    LayOut();
    previous.reset();
    const POINT place{proposed.left, proposed.top};
    FitClientArea(&place);
}

}  // namespace brelvo
