#include "LineReader.h"

#include <cstring>

namespace brelvo {

namespace {

constexpr char kEndMark = '\x1a';

// Scans sixteen bytes at a time where the compiler offers vector types: at a byte per
// iteration this test alone would cost as much as the whole conversion. A CR in the last byte
// counts as lone, since its LF, if any, is not in this buffer.
bool HoldsLoneCr(const char* bytes, std::size_t size) {
    if (size == 0) {
        return false;
    }
    unsigned char lone = bytes[size - 1] == '\r';
    std::size_t i = 0;
#if defined(__GNUC__)
    using Vector = unsigned char __attribute__((vector_size(16)));
    Vector found = {};
    for (; i + 17 <= size; i += 16) {
        Vector here;
        Vector next;
        std::memcpy(&here, bytes + i, sizeof here);
        std::memcpy(&next, bytes + i + 1, sizeof next);
        found |= reinterpret_cast<Vector>((here == '\r') & (next != '\n'));
    }
    for (std::size_t k = 0; k < sizeof found; ++k) {
        lone |= found[k];
    }
#endif
    for (; i + 1 < size; ++i) {
        lone |= static_cast<unsigned char>((bytes[i] == '\r') & (bytes[i + 1] != '\n'));
    }
    return lone != 0;
}

}  // namespace

LineReader::LineReader(ByteSource& source, std::size_t bufferSize) : m_source(source), m_buffer(bufferSize) {}

bool LineReader::Fill() {
    m_pos = 0;
    m_end = m_source.Read(m_buffer.data(), m_buffer.size());
    m_mayHoldLoneCr = HoldsLoneCr(m_buffer.data(), m_end);
    return m_end > 0;
}

bool LineReader::AtEndMark() {
    return AtEnd() || m_buffer[m_pos] == kEndMark;
}

bool LineReader::ReadPiece(std::string_view& piece, bool& lineEnded) {
    if (m_pos == m_end && !Fill()) {
        if (!m_inLine) {
            return false;
        }
        // The last line stops at the end of the input, without a line end (a CR before it
        // was a lone one).
        m_verbatim = false;
        m_crBeforeFill = false;
        return Hand(nullptr, 0, true, piece, lineEnded);
    }
    const char* start = m_buffer.data() + m_pos;
    if (m_crBeforeFill) {
        m_crBeforeFill = false;
        if (*start == '\n') {
            ++m_pos;
            return Hand(nullptr, 0, true, piece, lineEnded);
        }
        m_verbatim = false;
    }
    const std::size_t available = m_end - m_pos;
    const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', available));
    std::size_t length = lineFeed != nullptr ? static_cast<std::size_t>(lineFeed - start) : available;
    if (m_mayHoldLoneCr) {
        // The piece stops at a CR, which is left out; whether it ends the line, the next byte
        // tells, and it may only come with the next fill.
        const auto* carriageReturn = static_cast<const char*>(std::memchr(start, '\r', length));
        if (carriageReturn != nullptr) {
            const auto before = static_cast<std::size_t>(carriageReturn - start);
            m_pos += before + 1;
            if (m_pos == m_end) {
                m_crBeforeFill = true;
                return Hand(start, before, false, piece, lineEnded);
            }
            if (carriageReturn[1] == '\n') {
                ++m_pos;
                return Hand(start, before, true, piece, lineEnded);
            }
            m_verbatim = false;
            return Hand(start, before, false, piece, lineEnded);
        }
    }
    if (lineFeed == nullptr) {
        m_pos = m_end;
        return Hand(start, length, false, piece, lineEnded);
    }
    m_pos += length + 1;
    if (length > 0 && start[length - 1] == '\r') {
        --length;
    } else {
        m_verbatim = false;
    }
    return Hand(start, length, true, piece, lineEnded);
}

bool LineReader::Hand(const char* start, std::size_t length, bool lineEnded, std::string_view& piece,
                      bool& ended) {
    piece = length > 0 ? std::string_view(start, length) : std::string_view();
    ended = lineEnded;
    m_inLine = !lineEnded;
    return true;
}

}  // namespace brelvo
