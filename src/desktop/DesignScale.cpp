#include "DesignScale.h"

#include <cmath>

namespace brelvo {

DesignScale::DesignScale(int realTextHeight, int designTextHeight)
    : m_factor(realTextHeight > 0 && designTextHeight > 0
                   ? static_cast<double>(realTextHeight) / designTextHeight
                   : 1.0) {}

int DesignScale::Length(int designPixels) const {
    return static_cast<int>(std::lround(designPixels * m_factor));
}

WindowDesign::Rect DesignScale::Rect(const WindowDesign::Rect& design) const {
    return {Length(design.left), Length(design.top), Length(design.width), Length(design.height)};
}

WindowDesign::Rect DesignScale::Rect(const WindowDesign::Rect& outer, const WindowDesign::Rect& inner) const {
    return Rect({outer.left + inner.left, outer.top + inner.top, inner.width, inner.height});
}

}  // namespace brelvo
