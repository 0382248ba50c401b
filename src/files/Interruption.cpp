/*
 * Keeps a stop request in two process-wide lock-free atomics. A signal or console handler sets
 * them through Request, the conversion polls them through Requested or ThrowIfRequested, and
 * Withdraw clears both.
 */
#include "Interruption.h"

#include <atomic>

#include "InOutError.h"

namespace brelvo {

namespace {

std::atomic<bool> g_requested{false};
std::atomic<int> g_signal{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch lock-free atomics");

}  // namespace

void Interruption::Request(int signal) noexcept {
    g_signal.store(signal);
    g_requested.store(true);
}

bool Interruption::Requested() noexcept {
    return g_requested.load(std::memory_order_relaxed);
}

int Interruption::Signal() noexcept {
    return g_signal.load();
}

// A stop becomes an ordinary InOutError, so it unwinds like any other failed file operation.
void Interruption::ThrowIfRequested() {
    if (Requested()) {
        throw InOutError(InOutError::kInterrupted);
    }
}

void Interruption::Withdraw() noexcept {
    g_requested.store(false);
    g_signal.store(0);
}

}  // namespace brelvo
