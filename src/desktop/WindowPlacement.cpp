#include "WindowPlacement.h"

#include <algorithm>

namespace brelvo {

WindowPlacement::Point WindowPlacement::CenteredOnScreen(int screenWidth, int screenHeight, int width,
                                                         int height) {
    return {screenWidth / 2 - width / 2, screenHeight / 2 - height / 2};
}

WindowPlacement::Point WindowPlacement::CenteredOver(const Rect& mainFrame, int width, int height) {
    return OnScreen(
        {mainFrame.left + (mainFrame.width - width) / 2, mainFrame.top + (mainFrame.height - height) / 2});
}

WindowPlacement::Point WindowPlacement::OnScreen(Point place) {
    return {std::max(place.x, 0), std::max(place.y, 0)};
}

}  // namespace brelvo
