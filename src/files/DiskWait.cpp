#include "DiskWait.h"

#include <atomic>
#include <thread>

namespace brelvo {

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

// The thread that set the hook: read by every thread that waits for the disk, so that only that
// one touches the hook.
std::atomic<std::thread::id>& HookThread() {
    static std::atomic<std::thread::id> thread;
    return thread;
}

}  // namespace

void DiskWait::SetWhileWaiting(std::function<void()> whileWaiting) {
    HookThread() = std::thread::id();
    Hook() = std::move(whileWaiting);
    if (Hook()) {
        HookThread() = std::this_thread::get_id();
    }
}

const std::function<void()>* DiskWait::WhileWaitingHere() {
    return HookThread() == std::this_thread::get_id() ? &Hook() : nullptr;
}

void DiskWait::Meanwhile() {
    if (const std::function<void()>* whileWaiting = WhileWaitingHere()) {
        (*whileWaiting)();
    }
}

}  // namespace brelvo
