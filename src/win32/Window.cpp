#include "Window.h"

#include <exception>

#include "ErrorBox.h"
#include "FailureText.h"
#include "WideText.h"

namespace brelvo {

Window::~Window() {
    if (m_window != nullptr) {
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
    RegisterClassExW(&form);
}

void Window::Create(HINSTANCE instance, const wchar_t* className, const std::string& title, DWORD style,
                    DWORD extendedStyle, HWND owner, int clientWidth, int clientHeight) {
    m_clientWidth = clientWidth;
    m_clientHeight = clientHeight;
    CreateWindowExW(extendedStyle, className, WideText(title).c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, 0,
                    0, owner, nullptr, instance, this);
    m_scaled = std::make_unique<ScaledDesign>(GetDpiForWindow(m_window), m_designTextHeight);
    const SIZE outer = m_scaled->OuterSize(m_window, m_clientWidth, m_clientHeight);
    SetWindowPos(m_window, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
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
        self->ShowFailure(FailureText(std::current_exception()));
        return 0;
    }
}

LRESULT Window::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void Window::ShowFailure(const std::string& text) {
    ErrorBox::Show(m_window, text);
}

void Window::OnDpiChanged(UINT dpi, const RECT& proposed) {
    m_scaled = std::make_unique<ScaledDesign>(dpi, m_designTextHeight);
    LayOut();
    SetWindowPos(m_window, nullptr, proposed.left, proposed.top, proposed.right - proposed.left,
                 proposed.bottom - proposed.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace brelvo
