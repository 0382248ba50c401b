#include "BackgroundFlush.h"

#include <chrono>
#include <system_error>

#include "DiskWait.h"
#include "InOutError.h"
#include "Interruption.h"
#include "QuietThread.h"

namespace brelvo {

namespace {

// How often a wait for the disk looks whether a stop was requested.
constexpr std::chrono::milliseconds kStopLook{50};

}  // namespace

void BackgroundFlush::Written(std::size_t size) {
    m_written += size;
    if (m_written - m_lastRequest >= kInterval) {
        m_lastRequest = m_written;
        Request();
    }
}

void BackgroundFlush::Request() {
    if (!m_thread.joinable() && !Start()) {
        return;
    }
    std::unique_lock lock(m_mutex);
    m_requests.push_back(m_written);
    m_changed.notify_all();
    Wait(lock, [this] { return m_error || m_written - m_flushed <= kMaxLag; });
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

// A stop is answered while the disk is waited for: the flush under way finishes on its thread.
// A program with windows goes on answering them meanwhile.
template <typename Done>
void BackgroundFlush::Wait(std::unique_lock<std::mutex>& lock, Done done) {
    while (!m_changed.wait_for(lock, kStopLook, done)) {
        lock.unlock();
        if (Interruption::Requested()) {
            throw InOutError(InOutError::kInterrupted);
        }
        DiskWait::Meanwhile();
        lock.lock();
    }
}

// Without a thread (the system has none to give) the file's final flush does it all, later.
bool BackgroundFlush::Start() {
    m_ending = Ending::kNo;
    m_ended = false;
    try {
        m_thread = QuietThread::Start([this] { Run(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// One flush for each request, however far behind: the count of flushes depends on the file's
// size alone, not on how busy the machine is. A flush with little new to write costs little.
void BackgroundFlush::Run() {
    std::unique_lock lock(m_mutex);
    RunRequests(lock);
    m_ended = true;
    m_changed.notify_all();
}

void BackgroundFlush::RunRequests(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        m_changed.wait(lock, [this] { return m_ending != Ending::kNo || !m_requests.empty(); });
        if (m_ending == Ending::kNow || m_requests.empty()) {
            return;
        }
        const std::uint64_t upTo = m_requests.front();
        m_requests.pop_front();
        lock.unlock();
        std::exception_ptr error;
        try {
            m_flushData();
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_flushed = upTo;
        m_error = error;
        m_changed.notify_all();
        if (m_error) {
            break;
        }
    }
}

void BackgroundFlush::End(bool flushFirst) noexcept {
    if (!m_thread.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_mutex);
        m_ending = flushFirst ? Ending::kAfterRequests : Ending::kNow;
        m_changed.notify_all();
    }
    m_thread.join();
    m_requests.clear();
}

// The flushes asked for are made; a stop ends the wait for them, and the one under way ends
// on its thread.
void BackgroundFlush::Finish() {
    if (m_thread.joinable()) {
        std::unique_lock lock(m_mutex);
        m_ending = Ending::kAfterRequests;
        m_changed.notify_all();
        Wait(lock, [this] { return m_ended; });
    }
    End(true);
    if (m_error) {
        std::rethrow_exception(m_error);
    }
}

void BackgroundFlush::Stop() noexcept {
    End(false);
}

}  // namespace brelvo
