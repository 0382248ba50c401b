#pragma once

#include <string_view>
#include <vector>

#include "ByteSource.h"

namespace brelvo {

// Reads attribute-file lines through a buffer. A line ends at LF; every CR is dropped, so CR LF
// ends a line and a lone CR vanishes from its line. Lines are handed out in pieces as they stand
// in the buffer, never collected, so memory stays at the buffer whatever the length of a line.
class LineReader {
public:
    explicit LineReader(ByteSource& source, std::size_t bufferSize = 256 * 1024);

    // True when no byte is left.
    bool AtEnd() { return m_pos == m_end && !Fill(); }
    // True when no byte is left or the next one is Ctrl-Z, the old end-of-file mark.
    bool AtEndMark();
    // The next piece of the current line, or of the next line once one has ended: bytes of the
    // line in order, its CRs left out, valid until the next call. lineEnded is set with a line's
    // last piece, which may be empty. False, at a line's start, when no byte is left.
    bool ReadPiece(std::string_view& piece, bool& lineEnded);
    // True while every line read so far stands in the input exactly as it was handed out,
    // followed by CR LF: writing the lines back so gives the bytes read.
    bool Verbatim() const { return m_verbatim; }

private:
    bool Fill();
    bool Hand(const char* start, std::size_t length, bool lineEnded, std::string_view& piece, bool& ended);

    ByteSource& m_source;
    std::vector<char> m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_end = 0;
    // Whether the buffer may hold a CR that does not stand right before an LF. Real files
    // almost never do, and knowing it spares a search of every line for CRs.
    bool m_mayHoldLoneCr = false;
    bool m_verbatim = true;
    bool m_inLine = false;
    // The previous buffer ended in a CR: its line ends here if an LF follows.
    bool m_crBeforeFill = false;
};

}  // namespace brelvo
