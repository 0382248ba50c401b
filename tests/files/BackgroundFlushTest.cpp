#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "BackgroundFlush.h"
#include "DiskWait.h"
#include "InOutError.h"
#include "Interruption.h"
#include "StopRequestGuard.h"
#include "WhileWaitingSet.h"

namespace brelvo {
namespace {

constexpr std::uint64_t kInterval = BackgroundFlush::kInterval;

// A disk whose flushes are counted, can fail, and can be held until the test lets them go.
class Disk {
public:
    void Flush() {
        std::unique_lock lock(m_mutex);
        ++m_started;
        m_changed.notify_all();
        // Let go after a while all the same, so that a test whose release never comes still ends.
        if (!m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return !m_held; })) {
            m_held = false;
        }
        if (m_failAt == m_started) {
            throw InOutError(InOutError::kIoDevice);
        }
        ++m_made;
    }
    void Hold() {
        const std::lock_guard lock(m_mutex);
        m_held = true;
    }
    void Release() {
        const std::lock_guard lock(m_mutex);
        m_held = false;
        m_changed.notify_all();
    }
    void FailAt(int flush) { m_failAt = flush; }
    void WaitForStarted(int count) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_started >= count; });
    }
    int Made() {
        const std::lock_guard lock(m_mutex);
        return m_made;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    int m_failAt = 0;
    int m_started = 0;
    int m_made = 0;
};

// Writes `bytes` in pieces of a quarter interval; the code of the error it stops with, or 0.
int Write(BackgroundFlush& flush, std::uint64_t bytes) {
    try {
        for (std::uint64_t written = 0; written < bytes; written += kInterval / 4) {
            flush.Written(kInterval / 4);
        }
        flush.Finish();
    } catch (const InOutError& error) {
        return error.code();
    }
    return 0;
}

// One flush for each interval written, whatever the timing; none, and no thread, for a small
// file; a flush that fails stops the writing or the finish with its error, once.
TEST(BackgroundFlushTest, FlushesEachIntervalAndReportsAFailedOne) {
    struct Case {
        const char* name;
        std::uint64_t bytes;
        int failAt;
        int made;
        int code;
    } const cases[] = {
        {"under one interval", kInterval / 2, 0, 0, 0},
        {"three intervals and a half", kInterval * 7 / 2, 0, 3, 0},
        {"the second flush fails", kInterval * 7 / 2, 2, 1, InOutError::kIoDevice},
        {"the last flush fails, heard at the finish", kInterval * 3, 3, 2, InOutError::kIoDevice},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Disk disk;
        disk.FailAt(c.failAt);
        BackgroundFlush flush([&] { disk.Flush(); });
        EXPECT_EQ(Write(flush, c.bytes), c.code);
        flush.Stop();
        EXPECT_EQ(disk.Made(), c.made);
    }
}

// A disk that falls behind holds the writing once it is more than the lag behind; a stop
// requested meanwhile ends the wait, with the flush under way left to finish on its thread (the
// disk here lets it go only once the wait has ended: a wait that ignored the stop would never
// end). The same for the finish waiting for the flushes asked for.
TEST(BackgroundFlushTest, StopEndsAWaitForASlowDisk) {
    for (const bool finishing : {false, true}) {
        SCOPED_TRACE(finishing ? "waiting at the finish" : "waiting while writing");
        const test::StopRequestGuard guard;
        Disk disk;
        disk.Hold();
        BackgroundFlush flush([&] { disk.Flush(); });
        std::thread stopper([&] {
            disk.WaitForStarted(1);
            Interruption::Request(15);
        });
        const std::uint64_t bytes = finishing ? kInterval : BackgroundFlush::kMaxLag + 2 * kInterval;
        EXPECT_EQ(Write(flush, bytes), InOutError::kInterrupted);
        stopper.join();
        disk.Release();
        flush.Stop();
    }
}

// While the writing waits for a disk that fell behind, or the finish for the flushes asked for,
// a program with windows goes on answering them, on the writing thread: here the disk lets the
// flush go only once the windows have been answered. The flush's thread calls nobody.
TEST(BackgroundFlushTest, WaitsForASlowDiskKeepTheWindowsAnswering) {
    for (const bool finishing : {false, true}) {
        SCOPED_TRACE(finishing ? "waiting at the finish" : "waiting while writing");
        Disk disk;
        disk.Hold();
        const auto writing = std::this_thread::get_id();
        std::atomic<int> answered{0};
        std::atomic<bool> elsewhere{false};
        const test::WhileWaitingSet set([&] {
            elsewhere = elsewhere || std::this_thread::get_id() != writing;
            ++answered;
            disk.Release();
        });
        // As the file layer flushes: through DiskWait.
        BackgroundFlush flush([&] { DiskWait::Around([&] { disk.Flush(); }); });
        const std::uint64_t bytes = finishing ? kInterval : BackgroundFlush::kMaxLag + 2 * kInterval;
        EXPECT_EQ(Write(flush, bytes), 0);
        flush.Stop();
        EXPECT_GT(answered, 0);
        EXPECT_FALSE(elsewhere);
    }
}

}  // namespace
}  // namespace brelvo
