#pragma once

#include <windows.h>

#include "WindowDesign.h"

namespace brelvo {

// A window's design in pixels for a text height at 96 dots per inch, made real: the design's
// font for the monitor's DPI, and the design's rectangles scaled by the height its text really
// has against the design's.
class ScaledDesign {
public:
    ScaledDesign(UINT dpi, int designTextHeight);
    ~ScaledDesign();
    ScaledDesign(const ScaledDesign&) = delete;
    ScaledDesign& operator=(const ScaledDesign&) = delete;

    HFONT Font() const { return m_font; }
    int Scaled(int designPixels) const;
    RECT Scaled(const WindowDesign::Rect& rect) const;
    // A rectangle inside another, placed relative to the outer one's inside.
    RECT Scaled(const WindowDesign::Rect& outer, const WindowDesign::Rect& inner) const;
    // The outer size of a window whose client area has the design's size.
    SIZE OuterSize(HWND window, int clientWidth, int clientHeight) const;

private:
    HFONT m_font = nullptr;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    double m_scale = 1.0;
};

}  // namespace brelvo
