#pragma once

#include <windows.h>

#include "DesignScale.h"
#include "Owned.h"
#include "WindowDesign.h"

namespace brelvo {

// A window's design in pixels for a text height at 96 dots per inch, made real: the design's
// font for the monitor's DPI, and the design's rectangles scaled by the height its text really
// has against the design's.
class ScaledDesign {
public:
    ScaledDesign(UINT dpi, int designTextHeight);

    HFONT Font() const { return m_font.Get(); }
    UINT Dpi() const { return m_dpi; }
    int Length(int designPixels) const { return m_scale.Length(designPixels); }
    RECT Rect(const WindowDesign::Rect& design) const { return ToRect(m_scale.Rect(design)); }
    // A rectangle inside another, placed relative to the outer one's inside.
    RECT Rect(const WindowDesign::Rect& outer, const WindowDesign::Rect& inner) const {
        return ToRect(m_scale.Rect(outer, inner));
    }
    // The outer size of a window whose client area has the design's size.
    SIZE OuterSize(HWND window, int clientWidth, int clientHeight) const;

private:
    static RECT ToRect(const WindowDesign::Rect& rect) {
        return {rect.left, rect.top, rect.left + rect.width, rect.top + rect.height};
    }

    UINT m_dpi;
    Owned<HFONT, &DeleteObject> m_font;
    DesignScale m_scale;
};

}  // namespace brelvo
