#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "Progress.h"
#include "TerminalProgress.h"

namespace brelvo {
namespace {

TEST(TerminalProgressTest, LineFitsTheTerminal) {
    struct Case {
        const char* path;
        const char* block;
        int columns;
        const char* line;
    } const cases[] = {
        {"scene.atr", "block 1234", 80, "[2/5] scene.atr : block 1234"},
        {"scene.atr", "", 80, "[2/5] scene.atr"},
        // The name gives way from the left, the last column stays free.
        {"models/city/very-long-name.atr", "block 7", 47, "[2/5] models/city/very-long-name.atr : block 7"},
        {"models/city/very-long-name.atr", "block 7", 46, "[2/5] ...ls/city/very-long-name.atr : block 7"},
        {"models/city/very-long-name.atr", "block 7", 30, "[2/5] ...g-name.atr : block 7"},
        // Japanese takes two columns a character, and is never cut inside one.
        {"材質ファイル.atr", "block 12", 31, "[2/5] ...ァイル.atr : block 12"},
        {"材質ファイル.atr", "block 12", 30, "[2/5] ...イル.atr : block 12"},
        {"材質.atr", "ブロック 12", 80, "[2/5] 材質.atr : ブロック 12"},
        // Control characters in names are shown escaped.
        {"a\x1b[2J.atr", "block 1", 80, "[2/5] a\\x1B[2J.atr : block 1"},
        // Narrow terminals: the block goes first, then the name, then the whole line.
        {"scene.atr", "block 1234", 20, "[2/5] scene.atr"},
        {"models/city/very-long-name.atr", "block 1234", 20, "[2/5] ...g-name.atr"},
        {"scene.atr", "block 1", 10, "[2/5]"},
        {"scene.atr", "block 1", 6, "[2/5]"},
        {"scene.atr", "block 1", 5, ""},
        {"scene.atr", "block 1", 1, ""},
        {"scene.atr", "block 1", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " in " + std::to_string(c.columns) + " columns");
        const std::string line = TerminalProgress::Line(2, 5, c.path, c.block, c.columns);
        EXPECT_EQ(line, c.line);
        EXPECT_LE(TerminalProgress::Width(line), std::max(c.columns - 1, 0));
    }
}

// What reaches the terminal: each line drawn over the last from the line's start, blanks over a
// longer one before, and nothing left at the end.
TEST(TerminalProgressTest, DrawsOverItselfAndClearsAtTheEnd) {
    std::FILE* stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    StandardStream file(stream);  // no terminal: 80 columns
    TerminalProgress terminal(file, "block");
    Progress progress;
    terminal.StartFile(1, 2, "long-name.atr");
    progress.Name("long-name.atr", 10);
    terminal.ProgressChanged(progress);
    terminal.StartFile(2, 2, "b.atr");
    progress.Name("b.atr", 3);
    terminal.ProgressChanged(progress);
    terminal.Finish();
    std::rewind(stream);
    std::string written(256, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), stream));
    std::fclose(stream);
    EXPECT_EQ(written,
              "\r[1/2] long-name.atr : block 10"
              "\r[2/2] b.atr : block 3         "
              "\r                     \r");
}

}  // namespace
}  // namespace brelvo
