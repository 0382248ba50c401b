#include "Indentation.h"

#include <algorithm>

namespace brelvo {

namespace {

constexpr std::size_t kKeptCapacity = 64 * 1024;
// A character and a count of up to 64 bits in groups of seven.
constexpr std::size_t kLongestRun = 1 + 10;

}  // namespace

void Indentation::ClearRuns() {
    if (m_runs.capacity() > kKeptCapacity) {
        std::vector<unsigned char>().swap(m_runs);  // give back what a giant indentation took
    }
    m_runs.clear();
    m_runCount = 0;
    m_runsSize = 0;
    m_writtenSize = 0;
}

void Indentation::Add(std::string_view characters, LineWriter& out) {
    for (std::size_t at = 0; at < characters.size();) {
        const char character = characters[at];
        std::size_t end = at + 1;
        while (end < characters.size() && characters[end] == character) {
            ++end;
        }
        if (m_runCount > 0 && character != m_runCharacter) {
            EndRun(out);
        }
        m_runCharacter = character;
        m_runCount += end - at;
        m_runsSize += end - at;
        at = end;
    }
}

void Indentation::EndRun(LineWriter& out) {
    if (m_runs.size() + kLongestRun > kLimit) {
        // Written on the chance that the line keeps its indentation, as nearly every line does.
        WriteRunsTo(out);
        m_writtenSize += m_runsSize;
        m_runsSize = 0;
        m_runCount = 0;
        m_runs.clear();
        return;
    }
    if (m_runs.size() + kLongestRun > m_runs.capacity()) {
        // Grown by hand, so that the runs never take more than the limit.
        m_runs.reserve(std::min(kLimit, std::max<std::size_t>(256, 2 * m_runs.capacity())));
    }
    m_runs.push_back(static_cast<unsigned char>(m_runCharacter));
    for (std::uint64_t more = m_runCount - 1; more > 0; more >>= 7) {
        m_runs.push_back(static_cast<unsigned char>(0x80 | (more & 0x7f)));
    }
    m_runCount = 0;
}

void Indentation::WriteRunsTo(LineWriter& out) const {
    for (std::size_t at = 0; at < m_runs.size();) {
        const char character = static_cast<char>(m_runs[at++]);
        std::uint64_t more = 0;
        for (int shift = 0; at < m_runs.size() && m_runs[at] >= 0x80; shift += 7) {
            more |= static_cast<std::uint64_t>(m_runs[at++] & 0x7f) << shift;
        }
        out.WriteRepeated(character, more + 1);
    }
    if (m_runCount > 0) {
        out.WriteRepeated(m_runCharacter, m_runCount);
    }
}

}  // namespace brelvo
