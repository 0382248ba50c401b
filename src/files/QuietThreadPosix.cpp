#include "QuietThread.h"

#include <signal.h>

namespace brelvo::QuietThread {

// A thread inherits the mask of the thread that starts it: every signal is blocked while it
// starts, then the caller's mask comes back.
std::thread Start(std::function<void()> work) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    struct Restore {
        sigset_t& mask;
        ~Restore() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
    } restore{before};
    return std::thread(std::move(work));
}

}  // namespace brelvo::QuietThread
