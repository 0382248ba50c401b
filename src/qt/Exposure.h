#pragma once

class QWidget;

namespace brelvo {

// Showing a window is asynchronous under a window manager: until the window is exposed it is
// neither on the screen nor framed.
class Exposure {
public:
    // Returns once the shown window is on the screen (or after a second at most), handling the
    // window system's events meanwhile but no user input.
    static void Await(QWidget& window);
};

}  // namespace brelvo
