#pragma once

#include <chrono>

#include "ProgressListener.h"

namespace brelvo {

// Passes progress on to a listener that draws, at most once per interval, so that a file of
// millions of lines costs the drawing next to nothing. What it passes on is the state at that
// moment, whatever change brought it (a step inside a block as much as a new block), so a long
// run shows the bar moving. The clock is looked at every so many changes, a number that varies
// so that blocks of one length are not always caught at the same point (between two blocks,
// where the bar is hidden). Settled points always pass.
class ProgressThrottle : public ProgressListener {
public:
    using Clock = std::chrono::steady_clock;

    ProgressThrottle(ProgressListener& target, Clock::duration interval, int changesPerClockCheck = 16)
        : m_target(target),
          m_interval(interval),
          m_changesPerClockCheck(changesPerClockCheck),
          m_passed(Clock::now() - interval) {}

    void ProgressChanged(const Progress& progress) override {
        if (++m_changes >= m_changesPerClockCheck) {
            CheckClock(progress);
        }
    }
    void ProgressSettled(const Progress& progress) override;

private:
    void CheckClock(const Progress& progress);

    ProgressListener& m_target;
    Clock::duration m_interval;
    int m_changesPerClockCheck;
    int m_changes = 0;
    int m_clockChecks = 0;
    Clock::time_point m_passed;
};

}  // namespace brelvo
