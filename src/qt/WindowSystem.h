#pragma once

#include <functional>

class QWidget;

namespace brelvo {

// The window system heard while the program cannot return to its event loop: during a run, and
// while a window waits for the window manager to show or activate it. What the window system
// sends is handled; keys and clicks wait for the event loop (a drop made meanwhile is taken and
// converted after the run).
class WindowSystem {
public:
    // Handles what has arrived, without waiting.
    static void Answer();
    // Handles what arrives until the condition holds, at most for the design's patience with the
    // window manager. True when it holds.
    static bool AnswerUntil(const std::function<bool()>& done);

    // Returns once the shown window is on the screen.
    static bool AwaitShown(QWidget& window);
    // Asks for the window to become the active one and returns once it is.
    static bool Activate(QWidget& window);
};

}  // namespace brelvo
