#pragma once

#include "WindowDesign.h"

namespace brelvo {

// How a window's design measures come out on this system: in proportion to the height its
// font's text really has against the design's, so that captions keep their room whatever face
// stands in and whatever the screen's scale.
class DesignScale {
public:
    // A text height of 0 or less (the system could not tell) keeps the design's measures.
    DesignScale(int realTextHeight, int designTextHeight);

    // A design length in pixels, rounded to the nearest.
    int Length(int designPixels) const;
    WindowDesign::Rect Rect(const WindowDesign::Rect& design) const;
    // A rectangle designed relative to the inside of another (a control in a group box), in the
    // coordinates the outer one stands in.
    WindowDesign::Rect Rect(const WindowDesign::Rect& outer, const WindowDesign::Rect& inner) const;

    double Factor() const { return m_factor; }

private:
    double m_factor;
};

}  // namespace brelvo
