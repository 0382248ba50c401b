/*
 * Tests that Progress, driven by AtrRewriter over in-memory streams, names the current file and
 * block and steps its bar. Rewrite names the file and then rewrites through the given Progress,
 * Named formats what Progress reports, and RecordingListener keeps that text at every change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AtrRewriter.h"
#include "MemoryStreams.h"
#include "Progress.h"

namespace brelvo {
namespace {

// Converts input as the file at path, with progress following the rewriter.
void Rewrite(const std::string& input, const std::string& path, Progress& progress) {
    test::MemorySource source(input);
    test::MemorySink sink;
    LineReader reader(source);
    LineWriter writer(sink);
    // The file is named before rewriting, so a failure before its first block can still name it,
    // as the last test checks.
    progress.FileStarted(path);
    AtrRewriter(" X )", progress).Rewrite(reader, writer);
}

// What is named: "file : block", or nothing.
std::string Named(const Progress& progress) {
    // Gives an empty text while nothing is named, as after a file without blocks.
    return progress.Named() ? progress.NamedFile() + " : " + std::to_string(progress.NamedBlock()) : "";
}

// Records what is named at each change.
class RecordingListener : public ProgressListener {
public:
    void ProgressChanged(const Progress& progress) override {
        texts.push_back(Named(progress));
        if (progress.Bar().Visible()) {
            // Only positions drawn while the bar is shown count toward the maximum.
            maxPosition = std::max(maxPosition, progress.Bar().Position());
        }
    }
    void ProgressSettled(const Progress&) override {}
    std::vector<std::string> texts;
    int maxPosition = 0;
};

TEST(ProgressTest, AnnouncesEveryBlockAndStepsOncePerLineRead) {
    RecordingListener listener;
    Progress progress(&listener);
    Rewrite("a\r\nb\r\nc\r\n}\r\nd\r\n}\r\n\r\n", "dir/f&g.atr", progress);

    // Changes come on every step, not only on a new block, so runs of equal texts are collapsed to
    // one entry per block.
    std::vector<std::string> announced;
    for (const auto& text : listener.texts) {
        if (announced.empty() || announced.back() != text) {
            announced.push_back(text);
        }
    }
    const std::vector<std::string> expected = {"dir/f&g.atr : 1", "dir/f&g.atr : 2", "dir/f&g.atr : 3"};
    EXPECT_EQ(announced, expected);
    EXPECT_FALSE(progress.Bar().Visible());
    // Each line read adds 10, so ten lines fill the bar.
    EXPECT_EQ(progress.Bar().Step(), 10);
    EXPECT_EQ(progress.Bar().Position(), 10);  // the last, unfinished block read one line
}

TEST(ProgressTest, BarStepsPerLineAndStartsOverInLongBlocks) {
    Progress progress;
    std::string block;
    for (int i = 0; i < 12; ++i) {
        block += "x\r\n";
    }
    Rewrite(block + "}\r\n", "f", progress);
    // 13 lines read: 10 steps reach 100, the 11th starts over at 0, two more give 20.
    EXPECT_EQ(progress.Bar().Position(), 20);
}

TEST(ProgressTest, FileWithoutBlocksLeavesProgressUntouched) {
    Progress progress;
    Rewrite("\x1a", "f", progress);
    EXPECT_FALSE(progress.Named());
    EXPECT_FALSE(progress.Bar().Visible());
}

TEST(ProgressTest, AFailedFileIsNamedEvenBeforeItsFirstBlock) {
    Progress progress;
    Rewrite("a\n}\nb\n}\n", "one.atr", progress);
    progress.FileStarted("two.atr");
    progress.FileFailed();
    // two.atr failed before any block was read, hence block 0.
    EXPECT_EQ(Named(progress), "two.atr : 0");
    Rewrite("a\n}\nb\n", "three.atr", progress);
    progress.FileFailed();
    // The second block has no closing line, yet it was started, so it is named as block 2.
    EXPECT_EQ(Named(progress), "three.atr : 2");
}

}  // namespace
}  // namespace brelvo
