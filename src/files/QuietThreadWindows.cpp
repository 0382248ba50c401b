#include "QuietThread.h"

namespace brelvo::QuietThread {

// Windows delivers a console's Ctrl-C on a thread of its own, never on one of ours.
std::thread Start(std::function<void()> work) {
    return std::thread(std::move(work));
}

}  // namespace brelvo::QuietThread
