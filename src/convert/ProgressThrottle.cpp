#include "ProgressThrottle.h"

namespace brelvo {

void ProgressThrottle::CheckClock(const Progress& progress) {
    m_changes = 0;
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
