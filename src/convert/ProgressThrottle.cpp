#include "ProgressThrottle.h"

namespace brelvo {

namespace {

// How far the number of changes between two looks at the clock varies.
constexpr int kCheckSpread = 5;

}  // namespace

void ProgressThrottle::CheckClock(const Progress& progress) {
    m_changes = -(m_clockChecks++ % kCheckSpread);
    const auto now = Clock::now();
    if (now - m_passed >= m_interval) {
        m_passed = now;
        m_target.ProgressChanged(progress);
    }
}

void ProgressThrottle::ProgressSettled(const Progress& progress) {
    m_changes = 0;
    m_passed = Clock::now();
    m_target.ProgressSettled(progress);
}

}  // namespace brelvo
