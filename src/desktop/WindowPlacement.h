#pragma once

namespace brelvo {

// Where the two windows stand, in screen pixels of their outer frames. Both front ends place
// their windows by these rules; only how they learn the frame's size differs.
class WindowPlacement {
public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // The main window centred on the screen: each half truncated separately, as it has always
    // been placed (a 204 x 211 window on 1024 x 768 stands at 410, 279, not 410, 278).
    static Point CenteredOnScreen(int screenWidth, int screenHeight, int width, int height);
    // The progress window centred over the main window's frame, truncating toward zero, with a
    // negative coordinate made 0.
    static Point CenteredOver(const Rect& mainFrame, int width, int height);
    // A window larger than the screen would be centred off its top or left edge: its first
    // showing brings that edge back to 0.
    static Point OnScreen(Point place);
    // A box that must leave a window in sight (the error box of a run, whose file only the
    // progress window's status line names): centred just below the window, kept on the work
    // area; where there is no room below, just above it; where there is none either, as low as
    // the work area allows, so that the window's top stays uncovered as far as it can.
    static Point ClearOf(const Rect& window, int width, int height, const Rect& workArea);
};

}  // namespace brelvo
