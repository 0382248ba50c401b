#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "DiskWait.h"

namespace brelvo {
namespace {

// The hook is the whole program's: each case takes it back.
class WhileWaitingSet {
public:
    explicit WhileWaitingSet(std::function<void()> hook) { DiskWait::SetWhileWaiting(std::move(hook)); }
    ~WhileWaitingSet() { DiskWait::SetWhileWaiting(nullptr); }
    WhileWaitingSet(const WhileWaitingSet&) = delete;
    WhileWaitingSet& operator=(const WhileWaitingSet&) = delete;
};

TEST(DiskWaitTest, ACommandLineWaitsWhereItIs) {
    const auto caller = std::this_thread::get_id();
    EXPECT_EQ(DiskWait::Around([] { return std::this_thread::get_id(); }), caller);
}

// A program with windows goes on answering while the disk is slow: here the disk answers only
// once the program has been called back twice, which a wait that called nobody would never see.
TEST(DiskWaitTest, AProgramWithWindowsIsCalledWhileItWaits) {
    std::atomic<int> calledBack{0};
    const WhileWaitingSet set([&] { ++calledBack; });
    const int answer = DiskWait::Around([&] {
        while (calledBack < 2) {
            std::this_thread::yield();
        }
        return 42;
    });
    EXPECT_EQ(answer, 42);
    EXPECT_THROW(DiskWait::Around([]() -> int { throw std::runtime_error("disk failed"); }),
                 std::runtime_error);
}

}  // namespace
}  // namespace brelvo
