/*
 * Checks that LineReader cuts a byte stream into lines at each LF, drops CRs, and hands each line
 * out in pieces that fit its buffer. ReadLine joins the pieces of one line until the reader
 * reports the line ended. ReadAll drains a MemorySource that yields bytes in chunks of a chosen
 * size. The first test runs every case over several chunk and buffer sizes, and the second checks
 * how a Ctrl-Z after a line end is reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LineReader.h"
#include "MemoryStreams.h"

namespace brelvo {
namespace {

// One line from its pieces; each piece is a view into the buffer, so no line is held whole.
bool ReadLine(LineReader& reader, std::string& line, std::size_t bufferSize) {
    std::string_view piece;
    bool lineEnded = false;
    line.clear();
    while (!lineEnded) {
        // A false return must come only between lines; a last line without a line end is still
        // reported as ended, so "a\r\nb" yields "b".
        if (!reader.ReadPiece(piece, lineEnded)) {
            EXPECT_TRUE(line.empty());
            return false;
        }
        // A piece is a view into the reader's buffer, so it cannot be longer than that buffer.
        EXPECT_LE(piece.size(), bufferSize);
        line += piece;
    }
    return true;
}

std::vector<std::string> ReadAll(const std::string& bytes, std::size_t chunk, std::size_t bufferSize) {
    test::MemorySource source(bytes, chunk);
    LineReader reader(source, bufferSize);
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(reader, line, bufferSize)) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LineReaderTest, SplitsAtLineFeedsAndDropsCarriageReturns) {
    const std::string longLine(5000, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    } const cases[] = {
        {"empty", "", {}},
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf", "a\nb\n", {"a", "b"}},
        {"no final line end", "a\r\nb", {"a", "b"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}},
        {"lone cr inside a line", "a\rb\r\nc\n", {"ab", "c"}},
        {"lone cr at the end", "a\r", {"a"}},
        {"cr cr lf", "a\r\r\nb", {"a", "b"}},
        {"only a cr", "\r", {""}},
        {"nul and high bytes", std::string("a\0\xff\x81", 4) + "\n", {std::string("a\0\xff\x81", 4)}},
        {"long line", longLine + "\r\n" + longLine, {longLine, longLine}},
        {"ctrl-z is an ordinary byte here", "a\x1a\n\x1a\n", {"a\x1a", "\x1a"}},
    };
    // Small buffers and chunks make lines and CR LF pairs cross buffer fills.
    for (const auto& c : cases) {
        // The first pair delivers each case in one fill, while {1, 7} feeds one byte at a time;
        // with buffer 4, the 5000-byte line comes out in at least 1250 pieces.
        for (const auto& [chunk, buffer] :
             {std::pair<std::size_t, std::size_t>{1 << 20, 1 << 16}, {1, 7}, {3, 4}, {5, 64}}) {
            SCOPED_TRACE(std::string(c.name) + " chunk " + std::to_string(chunk) + " buffer " +
                         std::to_string(buffer));
            EXPECT_EQ(ReadAll(c.bytes, chunk, buffer), c.lines);
        }
    }
}

TEST(LineReaderTest, EndMarkIsCtrlZOrNoMoreBytes) {
    test::MemorySource source(
        "a\n\x1a"
        "b\n");
    // Worked trace with buffer 2: after "a\n" the next byte is Ctrl-Z, so AtEndMark is true while
    // bytes remain and AtEnd is false; the Ctrl-Z is then read as an ordinary byte of the line
    // "\x1ab".
    LineReader reader(source, 2);
    std::string line;
    EXPECT_FALSE(reader.AtEndMark());
    ASSERT_TRUE(ReadLine(reader, line, 2));
    EXPECT_EQ(line, "a");
    EXPECT_TRUE(reader.AtEndMark());
    EXPECT_FALSE(reader.AtEnd());
    ASSERT_TRUE(ReadLine(reader, line, 2));
    EXPECT_EQ(line,
              "\x1a"
              "b");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_TRUE(reader.AtEndMark());
    EXPECT_FALSE(ReadLine(reader, line, 2));
}

}  // namespace
}  // namespace brelvo
