#include "LineWriter.h"

#include <algorithm>
#include <cstring>

namespace brelvo {

LineWriter::LineWriter(ByteSink& sink, std::size_t bufferSize) : m_sink(sink), m_buffer(bufferSize) {}

void LineWriter::WriteOverflowing(std::string_view text) {
    Flush();
    if (text.size() >= m_buffer.size()) {
        m_sink.Write(text.data(), text.size());
        return;
    }
    std::memcpy(m_buffer.data(), text.data(), text.size());
    m_used = text.size();
}

void LineWriter::WriteRepeated(char character, std::uint64_t count) {
    while (count > 0) {
        if (m_used == m_buffer.size()) {
            Flush();
        }
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_buffer.size() - m_used));
        std::memset(m_buffer.data() + m_used, character, n);
        m_used += n;
        count -= n;
    }
}

void LineWriter::Flush() {
    if (m_used > 0) {
        const std::size_t used = m_used;
        m_used = 0;
        m_sink.Write(m_buffer.data(), used);
    }
}

}  // namespace brelvo
