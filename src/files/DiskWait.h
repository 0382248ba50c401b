#pragma once

#include <chrono>
#include <functional>
#include <future>

namespace brelvo {

// A wait for the disk can take seconds (a flush to a USB stick or a network share). Where the
// program has something to do meanwhile (windows that must go on answering), the waiting call
// runs on a thread of its own and the program's `whileWaiting` is called every tenth of a second
// or so until it returns; elsewhere the call is simply made. A failure of the call (an exception)
// reaches the caller as if made here.
class DiskWait {
public:
    // Set once, before any conversion, by a program with windows, on the thread that draws them;
    // nothing by the command line. Waits on other threads (a background flush's) call nobody:
    // the windows are answered only where they live.
    static void SetWhileWaiting(std::function<void()> whileWaiting);

    template <typename Call>
    static auto Around(Call call) -> decltype(call()) {
        if (WhileWaitingHere() == nullptr) {
            return call();
        }
        auto waited = std::async(std::launch::async, std::move(call));
        while (waited.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            Meanwhile();
        }
        return waited.get();
    }

    // What a wait of the program's own for the disk does between its looks (the writing held
    // until a background flush catches up): calls the program back, on the thread that set it.
    static void Meanwhile();

private:
    // The program's call-back where this thread set it, else none.
    static const std::function<void()>* WhileWaitingHere();
};

}  // namespace brelvo
