#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace brelvo {

// Puts a file being written on the disk while the writing goes on, so that the flush at its end
// has only the last part left. What a disk's cache flush costs grows with the data written since
// the last one; made on a thread of its own, it overlaps the work that produces the data. A small
// file pays nothing: the thread starts once the file has grown past the first interval.
class BackgroundFlush {
public:
    // How much is written between flushes.
    static constexpr std::uint64_t kInterval = 16u << 20;
    // How far the writing may run ahead of the disk before it waits for a flush.
    static constexpr std::uint64_t kMaxLag = 128u << 20;

    // flushData puts what was written so far on the disk (NativeFile::FlushData), on the thread.
    explicit BackgroundFlush(std::function<void()> flushData) : m_flushData(std::move(flushData)) {}
    ~BackgroundFlush() { Stop(); }
    BackgroundFlush(const BackgroundFlush&) = delete;
    BackgroundFlush& operator=(const BackgroundFlush&) = delete;

    // Counts bytes the file was given. Throws the error a flush met, so that the writing stops,
    // and InOutError(kInterrupted) when a stop is requested while the writing waits for the disk.
    void Written(std::size_t size);
    // Makes the flushes asked for and stops the thread; the file's own flush does the rest.
    // Throws the error a flush met: a disk reports a failed write-back once, and the file's
    // final flush would then succeed. A stop requested meanwhile ends the wait (kInterrupted).
    void Finish();
    // Waits for a flush under way and stops the thread, for a file that is given up: an error
    // goes unreported.
    void Stop() noexcept;
    // Bytes counted so far.
    std::uint64_t Written() const { return m_written; }

private:
    void Request();
    template <typename Done>
    void Wait(std::unique_lock<std::mutex>& lock, Done done);
    bool Start();
    void Run();
    void RunRequests(std::unique_lock<std::mutex>& lock);
    void End(bool flushFirst) noexcept;

    std::function<void()> m_flushData;
    std::uint64_t m_written = 0;
    std::uint64_t m_lastRequest = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Where the file ended at each flush asked for and not yet made, oldest first: one flush each.
    std::deque<std::uint64_t> m_requests;
    std::uint64_t m_flushed = 0;
    enum class Ending { kNo, kAfterRequests, kNow } m_ending = Ending::kNo;
    bool m_ended = false;  // the thread has made its last flush
    std::exception_ptr m_error;
};

}  // namespace brelvo
