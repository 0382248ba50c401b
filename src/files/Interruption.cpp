#include "Interruption.h"

#include <atomic>

#include "InOutError.h"

namespace brelvo {

namespace {

std::atomic<int> g_reason{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch lock-free atomics");

}  // namespace

void Interruption::Request(int reason) noexcept {
    g_reason.store(reason);
}

int Interruption::Requested() noexcept {
    return g_reason.load(std::memory_order_relaxed);
}

void Interruption::ThrowIfRequested() {
    if (Requested() != 0) {
        throw InOutError(InOutError::kInterrupted);
    }
}

}  // namespace brelvo
