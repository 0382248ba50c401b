#pragma once

#include <functional>
#include <thread>

namespace brelvo::QuietThread {

// Starts a thread that never receives the process's signals, so that Ctrl-C and the like reach
// the thread that stops the conversion. Throws std::system_error when the system has no thread
// to give.
std::thread Start(std::function<void()> work);

}  // namespace brelvo::QuietThread
