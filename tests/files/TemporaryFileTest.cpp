#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BackgroundFlush.h"
#include "TempFolder.h"
#include "TemporaryFile.h"

namespace brelvo {
namespace {

// Blocks that differ from each other, so that a block written twice or lost shows.
std::string Block(std::size_t index, std::size_t size) {
    std::string block(size, static_cast<char>('a' + index % 26));
    const std::string number = std::to_string(index);
    block.replace(0, number.size(), number);
    return block;
}

// A file flushed while it is written holds what was written, and one given up while a flush
// may be under way goes, the flush ended first (else the program would end on the spot).
TEST(TemporaryFileTest, KeptOrGivenUpWhileFlushedInTheBackground) {
    constexpr std::size_t kBlock = 1 << 20;
    struct Case {
        const char* name;
        std::uint64_t bytes;
        bool keep;
    } const cases[] = {
        {"small, kept", BackgroundFlush::kInterval / 2, true},
        {"past three intervals, kept", BackgroundFlush::kInterval * 7 / 2, true},
        {"past one interval, given up", BackgroundFlush::kInterval + kBlock, false},
        {"past three intervals, given up", BackgroundFlush::kInterval * 7 / 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempFolder folder;
        const std::string beside = folder / "a.atr";
        std::string name;
        std::string expected;
        {
            TemporaryFile file(beside, "tmp");
            name = file.Name();
            for (std::size_t i = 0; i * kBlock < c.bytes; ++i) {
                const std::string block = Block(i, kBlock);
                file.Write(block.data(), block.size());
                expected += block;
            }
            if (c.keep) {
                file.Keep();
            }
        }
        if (c.keep) {
            EXPECT_TRUE(test::ReadBytes(name) == expected);
        } else {
            EXPECT_TRUE(std::filesystem::is_empty(test::Path(folder.path())));
        }
    }
}

}  // namespace
}  // namespace brelvo
