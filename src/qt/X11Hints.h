#pragma once

class QWidget;

namespace brelvo {

// What the program asks of an X11 window manager beyond what Qt has words for. Elsewhere (the
// offscreen platform, Wayland, macOS) it does nothing.
class X11Hints {
public:
    // Keeps a window out of taskbars and pagers: the application's one entry is the main
    // window's. The window manager forgets it when the window is hidden; ask before each showing.
    static void SkipTaskbar(QWidget& window);
    // Puts a shown stay-on-top window into the window manager's layer above normal windows, or
    // back among them, without Qt remaking the window. Qt asks for above again when it shows it.
    static void KeepAbove(QWidget& window, bool above);
};

}  // namespace brelvo
