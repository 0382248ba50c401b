#pragma once

#include <windows.h>

namespace brelvo {

// A window's device context (the screen's for no window) with a font selected into it,
// released with the font deselected when it goes out of scope.
class WindowDc {
public:
    WindowDc(HWND window, HFONT font)
        : m_window(window), m_dc(GetDC(window)), m_previous(SelectObject(m_dc, font)) {}
    ~WindowDc() {
        SelectObject(m_dc, m_previous);
        ReleaseDC(m_window, m_dc);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    // The size the text takes in the font.
    SIZE Extent(const wchar_t* text, int length) const {
        SIZE extent{};
        GetTextExtentPoint32W(m_dc, text, length, &extent);
        return extent;
    }
    // The height Windows gives a line of text in the font (0 if it cannot tell).
    int TextHeight() const {
        TEXTMETRICW metrics{};
        return GetTextMetricsW(m_dc, &metrics) ? metrics.tmHeight : 0;
    }

private:
    HWND m_window;
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace brelvo
