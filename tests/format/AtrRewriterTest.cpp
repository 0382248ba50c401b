#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "AtrRewriter.h"
#include "EdgeOptions.h"
#include "MemoryStreams.h"

namespace brelvo {
namespace {

// Records the rewriter's way through a file as text: "[n" for block n, "." per line read, "]" at
// a block's end.
class RecordingListener : public BlockListener {
public:
    void BlockStarted(std::uint64_t number) override {
        trail += '[';
        trail += std::to_string(number);
    }
    void LineRead() override { trail += "."; }
    void BlockEnded() override { trail += "]"; }
    std::string trail;
};

// A short option text keeps the expected bytes readable; it ends in " )" like the real one.
constexpr const char* kOptions = " X )";

// Lines are read through a buffer of 16 bytes, so those of the cases below cross fills.
std::string Rewrite(const std::string& input, const std::string& options = kOptions,
                    std::size_t chunk = 1 << 20, std::size_t bufferSize = 16) {
    test::MemorySource source(input, chunk);
    test::MemorySink sink;
    RecordingListener listener;
    LineReader reader(source, bufferSize);
    LineWriter writer(sink, 8);
    const bool changed = AtrRewriter(options, listener).Rewrite(reader, writer);
    writer.Flush();
    EXPECT_EQ(changed, sink.bytes != input) << "told the wrong thing about its change";
    return sink.bytes;
}

struct RewriteCase {
    const char* name;
    std::string input;
    std::string output;
};

TEST(AtrRewriterTest, RewritesBlocksByteForByte) {
    const std::string longLine(6000, 'q');
    const RewriteCase cases[] = {
        {"empty file", "", ""},
        {"block without option line gets one before its end",
         "material a\r\n\tspc ( 1 2 3 )\r\n\tcol ( 1 1 1 )\r\n}\r\n",
         "material a\r\n\tspc ( 0.000 0.100 0.000 )\r\n\tcol ( 1 1 1 )\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"option line without keyword loses its last character", "m\r\n\topt ( a b )\r\n}\r\n",
         "m\r\n\topt ( a b celllookedge X )\r\n}\r\n"},
        {"option line ending in a blank loses only the blank", "\topt ( a ) \n}\n",
         "\topt ( a )celllookedge X )\r\n}\r\n"},
        {"option line with keyword is cut at its first occurrence",
         "\topt ( a celllookedge b celllookedge c )\n}\n", "\topt ( a celllookedge X )\r\n}\r\n"},
        {"two option lines are both rewritten and nothing inserted",
         "\topt ( a )\n\topt ( celllookedge z )\n}\n",
         "\topt ( a celllookedge X )\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"lf and crlf input give crlf output", "a\nb\r\n}", "a\r\nb\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"last brace without line end still ends the block", "}", "\topt ( celllookedge X )\r\n}\r\n"},
        {"lone cr is removed from its line", "a\rb\r\n}\r\n", "ab\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"ctrl-z after the last block ends the input",
         "}\r\n\x1a"
         "junk\r\n",
         "\topt ( celllookedge X )\r\n}\r\n"},
        {"ctrl-z at the very start ends the input", "\x1a}\r\n", ""},
        {"ctrl-z inside a block is an ordinary character", "a\r\n\x1a\r\n}\r\n",
         "a\r\n\x1a\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"indented brace is a closing line but no block end", "m\r\n  }\r\n}\r\n",
         "m\r\n\topt ( celllookedge X )\r\n}\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"closing line with text after the brace", "m\r\n} // end\r\n}\r\n",
         "m\r\n\topt ( celllookedge X )\r\n}\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"closing line after an option line is copied", "\topt ( a )\r\n  } x\r\n}\r\n",
         "\topt ( a celllookedge X )\r\n  } x\r\n}\r\n"},
        {"option flag starts clear in every block", "\topt ( a )\n}\nb\n}\n",
         "\topt ( a celllookedge X )\r\n}\r\nb\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"prefixes must match exactly", "Opt ( a )\nopt (a )\nopt  ( a )\nSPC ( 1 )\nspc( 1 )\n}\n",
         "Opt ( a )\r\nopt (a )\r\nopt  ( a )\r\nSPC ( 1 )\r\nspc( 1 )\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"indentation of any control character counts", "\x01\x1f opt ( a )\n\x0b spc ( 9 ) tail\n}\n",
         "\x01\x1f opt ( a celllookedge X )\r\n\tspc ( 0.000 0.100 0.000 )\r\n}\r\n"},
        {"high bytes are not indentation", "\xa0opt ( a )\n}\n",
         "\xa0opt ( a )\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"option prefix wins over the closing and specular tests", "opt ( spc ( }\n}\n",
         "opt ( spc ( celllookedge X )\r\n}\r\n"},
        {"long line passes whole", longLine + "\r\n}\r\n",
         longLine + "\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"lines after the last block end form an unfinished block", "}\r\n\r\nx",
         "\topt ( celllookedge X )\r\n}\r\n\r\nx\r\n"},
        {"input ending inside a block still converts every line", "a\r\n\tspc ( 1 )\r\n  }",
         "a\r\n\tspc ( 0.000 0.100 0.000 )\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"header lines belong to block one", "header\r\n\r\nm\r\n}\r\n",
         "header\r\n\r\nm\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"brace with trailing blank does not end a block", "} \r\nx\r\n}\r\n",
         "\topt ( celllookedge X )\r\n}\r\nx\r\n\topt ( celllookedge X )\r\n}\r\n"},
        {"a converted block is written back as it was",
         "m\r\n\tspc ( 0.000 0.100 0.000 )\r\n \topt ( a celllookedge X )\r\n  } x\r\n}\r\n",
         "m\r\n\tspc ( 0.000 0.100 0.000 )\r\n \topt ( a celllookedge X )\r\n  } x\r\n}\r\n"},
        {"a specular line indented otherwise than with one tab", "  spc ( 0.000 0.100 0.000 )\r\n",
         "\tspc ( 0.000 0.100 0.000 )\r\n"},
        {"option text longer than the one written", "\topt ( celllookedge X ) )\r\n",
         "\topt ( celllookedge X )\r\n"},
        {"option line ending in its keyword", "\topt ( a celllookedge\r\n", "\topt ( a celllookedge X )\r\n"},
        {"option line ending in most of the keyword", "\topt ( a celllookedg\r\n",
         "\topt ( a celllookedcelllookedge X )\r\n"},
        {"option line that is its prefix alone", "  opt ( \r\n", "  opt (celllookedge X )\r\n"},
        {"keyword after a false start", "\topt ( cellcelllookedge z )\r\n",
         "\topt ( cellcelllookedge X )\r\n"},
        // Indentation longer than the reader's buffer, before each kind of line.
        {"long indentation before an option line", std::string(40, '\t') + "opt ( a )\r\n}\r\n",
         std::string(40, '\t') + "opt ( a celllookedge X )\r\n}\r\n"},
        {"long indentation before a closing line", std::string(20, ' ') + std::string(20, '\t') + "} x\r\n",
         "\topt ( celllookedge X )\r\n}\r\n"},
        {"long indentation before a closing line after an option line",
         "opt ( celllookedge X )\r\n" + std::string(40, '\t') + "} x\r\n",
         "opt ( celllookedge X )\r\n" + std::string(40, '\t') + "} x\r\n"},
        {"long indentation before a specular line", std::string(40, '\x01') + "spc ( 1 )\r\n",
         "\tspc ( 0.000 0.100 0.000 )\r\n"},
        {"long indentation before another line", " \t \t" + std::string(200, '\t') + "  dif ( 1 )\r\n",
         " \t \t" + std::string(200, '\t') + "  dif ( 1 )\r\n"},
        {"long indentation alone", std::string(40, '\t') + "\r\n" + std::string(40, ' '),
         std::string(40, '\t') + "\r\n" + std::string(40, ' ') + "\r\n"},
        {"long indentation with a prefix of a kind",
         std::string(40, '\t') + "spc(\r\n" + std::string(40, '\t') + "op",
         std::string(40, '\t') + "spc(\r\n" + std::string(40, '\t') + "op\r\n"},
        // Lines of several buffers, the last without a line end.
        {"long option line with its keyword at the far end", "\topt ( " + longLine + " celllookedge z )\r\n",
         "\topt ( " + longLine + " celllookedge X )\r\n"},
        {"long option line without the keyword at the end of the file", "\topt ( " + longLine + ")",
         "\topt ( " + longLine + "celllookedge X )\r\n"},
        {"long specular line", "\tspc ( " + longLine + " )\r\n", "\tspc ( 0.000 0.100 0.000 )\r\n"},
        {"long closing line", "} " + longLine + "\r\n", "\topt ( celllookedge X )\r\n}\r\n"},
        {"long line without a line end at the end of the file", "m\r\n" + longLine,
         "m\r\n" + longLine + "\r\n"},
        {"long line with lone crs", longLine + "\r" + longLine + "\r\r\n", longLine + longLine + "\r\n"},
    };
    for (const auto& c : cases) {
        // Reading in one-byte pieces makes every line cross buffer fills.
        for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + (chunk == 1 ? " (byte by byte)" : ""));
            EXPECT_EQ(Rewrite(c.input, kOptions, chunk), c.output);
        }
    }
}

// Each line of the block starts at every place in the reader's buffer in turn, so that its
// keyword, its prefix and its indentation are cut at every point once.
TEST(AtrRewriterTest, LinesCutAtEveryBufferBoundary) {
    const std::string input =
        "\topt ( a celllookedge old )\r\n"
        "\topt ( a celllookedge\r\n"
        "\topt ( a cellcelllookedge\r\n"
        "\topt ( a celllookedg )\r\n"
        "\t\t  spc ( 1 )\r\n"
        "\tspc ( 0.000 0.100 0.000 )\r\n"
        "\t\t  } x\r\n"
        "}\r\n";
    const std::string output =
        "\topt ( a celllookedge X )\r\n"
        "\topt ( a celllookedge X )\r\n"
        "\topt ( a cellcelllookedge X )\r\n"
        "\topt ( a celllookedg celllookedge X )\r\n"
        "\tspc ( 0.000 0.100 0.000 )\r\n"
        "\tspc ( 0.000 0.100 0.000 )\r\n"
        "\t\t  } x\r\n"
        "}\r\n";
    for (const std::size_t bufferSize : {std::size_t{5}, std::size_t{16}}) {
        for (std::size_t shift = 0; shift < 2 * bufferSize; ++shift) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize) + ", shifted by " + std::to_string(shift));
            const std::string padding(shift, 'p');
            EXPECT_EQ(Rewrite(padding + "\n" + input, kOptions, 1 << 20, bufferSize),
                      padding + "\r\n" + output);
        }
    }
}

// Indentation made of short runs is kept up to a limit, then written on the chance that the
// line keeps it; a line that would drop it then fails, as it would without the memory.
TEST(AtrRewriterTest, IndentationBeyondWhatIsKept) {
    std::string mixed;
    while (mixed.size() < Indentation::kLimit + 3000) {
        mixed += "\t \x01";
    }
    EXPECT_EQ(Rewrite(mixed + "dif ( 1 )\r\n}\r\n", kOptions, 1 << 20, 4096),
              mixed + "dif ( 1 )\r\n\topt ( celllookedge X )\r\n}\r\n");
    EXPECT_EQ(Rewrite(mixed + "opt ( a )\r\n}\r\n", kOptions, 1 << 20, 4096),
              mixed + "opt ( a celllookedge X )\r\n}\r\n");
    EXPECT_EQ(Rewrite(mixed + "\r\n", kOptions, 1 << 20, 4096), mixed + "\r\n");
    EXPECT_THROW(Rewrite(mixed + "spc ( 1 )\r\n", kOptions, 1 << 20, 4096), std::bad_alloc);
    EXPECT_THROW(Rewrite("m\r\n" + mixed + "}\r\n", kOptions, 1 << 20, 4096), std::bad_alloc);
    // Runs of one character take a few bytes, however long.
    const std::string tabs(2 * Indentation::kLimit, '\t');
    EXPECT_EQ(Rewrite(tabs + "spc ( 1 )\r\n", kOptions, 1 << 20, 4096), "\tspc ( 0.000 0.100 0.000 )\r\n");
}

TEST(AtrRewriterTest, WorkedExampleWithTheStartSettings) {
    const std::string options = MakeEdgeOptions(3, 0.003);
    const std::string input = "mat\r\n\tspc ( 0.5 0.5 0.5 ) extra\r\n\tdif ( 1 )\r\n}\r\n";
    const std::string output =
        "mat\r\n\tspc ( 0.000 0.100 0.000 )\r\n\tdif ( 1 )\r\n"
        "\topt ( celllookedge draw 0.000 rate 0.003 shader 3 ( 0.000 0.000 0.000 ) "
        "( 0.000 0.259 0.700 ) ( 0.259 10.000 1.000 ) )\r\n}\r\n";
    EXPECT_EQ(Rewrite(input, options), output);
}

TEST(AtrRewriterTest, ConvertingAgainReplacesOnlyTheOptionText) {
    const std::string input = "a\r\n\topt ( x y )\r\n}\r\nb\r\n\tspc ( 1 )\r\n}\r\n";
    const std::string once = Rewrite(input, MakeEdgeOptions(3, 0.003));
    EXPECT_EQ(Rewrite(once, MakeEdgeOptions(3, 0.003)), once);
    const std::string other = Rewrite(once, MakeEdgeOptions(0, 0.01));
    EXPECT_EQ(other, Rewrite(input, MakeEdgeOptions(0, 0.01)));
}

TEST(AtrRewriterTest, TellsOfEveryBlockAndEveryLineRead) {
    struct Case {
        const char* name;
        std::string input;
        const char* trail;
    } const cases[] = {
        {"two blocks and an unfinished one", "a\r\nb\r\nc\r\n}\r\nd\r\n}\r\n\r\n", "[1....][2..][3.]"},
        {"an indented brace does not end a block", "a\n }\n}\n", "[1...]"},
        {"no blocks before an end mark", "\x1a", ""},
        {"an empty file", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        test::MemorySource source(c.input);
        test::MemorySink sink;
        LineReader reader(source);
        LineWriter writer(sink);
        AtrRewriter(" X )", listener).Rewrite(reader, writer);
        EXPECT_EQ(listener.trail, c.trail);
    }
}

}  // namespace
}  // namespace brelvo
