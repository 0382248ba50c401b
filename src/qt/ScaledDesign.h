#pragma once

#include <QRect>
#include <QString>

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

    // The design's face as a family to ask for (a stand-in with the same metrics takes its
    // place where it is missing): also for what the design leaves at the toolkit's own size,
    // the message boxes and the open dialog, so that they read as the windows do.
    static QString Face();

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
