#pragma once

#include <functional>

#include "DiskWait.h"

namespace brelvo::test {

// A test that has waits for the disk call the program back takes the call-back away when it
// ends, however it ends: it is the whole process's, and the next test must start without one.
class WhileWaitingSet {
public:
    explicit WhileWaitingSet(std::function<void()> whileWaiting) {
        DiskWait::SetWhileWaiting(std::move(whileWaiting));
    }
    ~WhileWaitingSet() { DiskWait::SetWhileWaiting(nullptr); }
    WhileWaitingSet(const WhileWaitingSet&) = delete;
    WhileWaitingSet& operator=(const WhileWaitingSet&) = delete;
};

}  // namespace brelvo::test
