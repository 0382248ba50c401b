#pragma once

#include <optional>
#include <string>

#include "WindowPlacement.h"

namespace brelvo {

// What the progress window's presenter needs of the window a front end draws. It decides what
// the window shows and when; the window only draws.
class ProgressView {
public:
    virtual ~ProgressView() = default;

    // The status text's one line (UTF-8), with the label sized to it.
    virtual void SetStatusLine(const std::string& line) = 0;
    virtual void SetBar(bool visible, int position) = 0;
    virtual bool IsShown() const = 0;
    // Draws what changed now: a run keeps the event loop busy.
    virtual void Paint() = 0;
    // Handles what the window system sent or posted meanwhile, but no keys or clicks (a drop
    // made meanwhile is taken and converted after the run).
    virtual void AnswerWindowSystem() = 0;

    // The outer frames in screen pixels: the window's own as it stands, or as it will once
    // shown; the main window's, if there is one.
    virtual WindowPlacement::Rect Frame() const = 0;
    virtual std::optional<WindowPlacement::Rect> MainWindowFrame() const = 0;
    // Moves the outer frame's top left corner there.
    virtual void MoveTo(WindowPlacement::Point place) = 0;
    // Shows the window normal (not minimized), above the others and active, and returns once
    // it is on the screen.
    virtual void ShowInFront() = 0;
    // Hides it; when it was the active window, the main window takes the activation back.
    virtual void Hide() = 0;
};

}  // namespace brelvo
