#pragma once

class QWidget;

namespace brelvo {

// What a window manager does asynchronously: putting a shown window on the screen, and moving
// the input focus. Each wait handles the window system's events meanwhile but no user input,
// and gives up after a second.
class WindowSystem {
public:
    // Returns once the shown window is on the screen.
    static void AwaitExposed(QWidget& window);
    // Asks for the window to become the active one and returns once it is.
    static void Activate(QWidget& window);
};

}  // namespace brelvo
