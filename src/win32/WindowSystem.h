#pragma once

#include <functional>

namespace brelvo {

// While a run keeps the message loop waiting: what the window system sent or posted is handled,
// keys and clicks are left for after the run (a drop made meanwhile is taken and converted
// after the run).
class WindowSystem {
public:
    // Handles what has arrived, without waiting.
    static void Answer();
    // Handles what arrives until the condition holds, at most for the design's patience with the
    // window manager. True when it holds.
    static bool AnswerUntil(const std::function<bool()>& done);
};

}  // namespace brelvo
