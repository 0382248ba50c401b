#pragma once

#include <QRect>

#include "DesignScale.h"
#include "WindowDesign.h"

class QWidget;

namespace brelvo {

// A window's design made real: the design's face at the design's text height (a stand-in with
// the same metrics where it is missing, so that the captions render as text and keep their
// widths), the button-face background, a fixed client size, and positions and sizes scaled by
// the font's real text height against the design's.
class ScaledDesign {
public:
    ScaledDesign(QWidget& form, int designTextHeight, int designClientWidth, int designClientHeight);

    // A design length in pixels as it stands on this system.
    int Length(int designPixels) const { return m_scale.Length(designPixels); }
    QRect Rect(const WindowDesign::Rect& design) const { return ToQRect(m_scale.Rect(design)); }

private:
    static QRect ToQRect(const WindowDesign::Rect& rect) {
        return {rect.left, rect.top, rect.width, rect.height};
    }

    DesignScale m_scale;
};

}  // namespace brelvo
