#pragma once

#include "Interruption.h"

namespace brelvo::test {

// A test that requests a stop takes it back when it ends, however it ends: the request is the
// whole process's, and the next test must start without one.
class StopRequestGuard {
public:
    StopRequestGuard() = default;
    ~StopRequestGuard() { Interruption::Withdraw(); }
    StopRequestGuard(const StopRequestGuard&) = delete;
    StopRequestGuard& operator=(const StopRequestGuard&) = delete;
};

}  // namespace brelvo::test
