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

WindowPlacement::Point WindowPlacement::ClearOf(const Rect& window, int width, int height,
                                                const Rect& workArea) {
    const int workRight = workArea.left + workArea.width;
    const int workBottom = workArea.top + workArea.height;
    const int centred = window.left + (window.width - width) / 2;
    const int x = std::max(workArea.left, std::min(centred, workRight - width));
    const int below = window.top + window.height;
    const int above = window.top - height;
    int y = workBottom - height;
    if (below + height <= workBottom) {
        y = below;
    } else if (above >= workArea.top) {
        y = above;
    }
    return {x, std::max(workArea.top, y)};
}

}  // namespace brelvo
