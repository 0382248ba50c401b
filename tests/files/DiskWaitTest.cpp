#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "DiskWait.h"
#include "WhileWaitingSet.h"

namespace brelvo {
namespace {

using test::WhileWaitingSet;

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

// A wait on another thread (a background flush's) leaves the windows to their own thread: it is
// made where it is asked for, and calls nobody.
TEST(DiskWaitTest, AWaitOnAnotherThreadCallsNobody) {
    std::atomic<int> calledBack{0};
    const WhileWaitingSet set([&] { ++calledBack; });
    std::thread other([&] {
        const auto here = std::this_thread::get_id();
        EXPECT_EQ(DiskWait::Around([] { return std::this_thread::get_id(); }), here);
        DiskWait::Meanwhile();
    });
    other.join();
    EXPECT_EQ(calledBack, 0);
    DiskWait::Meanwhile();
    EXPECT_EQ(calledBack, 1);
}

}  // namespace
}  // namespace brelvo
