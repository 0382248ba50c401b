/*
 * Tests converting one .atr file in place through ConversionRun::ConvertOne, and checking through
 * AtrFileWouldChange whether a conversion would change a file. Results are compared with the
 * kInput and kConverted samples. Folder listings show that no temporary file stays and nothing
 * unasked for appears or disappears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AtrFileWouldChange.h"
#include "ConversionRun.h"
#include "EdgeOptions.h"
#include "SampleBlock.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

using test::kConverted;
using test::kInput;
using test::kOptions;
using test::Listing;
using test::Path;
using test::ReadBytes;
using test::WriteBytes;

// One file converted as the programs convert it: a run of one.
void Convert(const std::string& path, bool makeBackup = false) {
    // Each call makes its own Progress and a run of one file, so backup names never meet across
    // calls.
    Progress progress;
    ConversionRun(kOptions, makeBackup, progress).ConvertOne(path);
}

TEST(ConvertAtrFileTest, ConvertsInPlaceAndMakesNoBackupUnlessAsked) {
    test::TempFolder folder;
    WriteBytes(folder / "scene.atr", kInput);
    WriteBytes(folder / "other.atr", kInput);
    // A .BAK file the user made must survive a conversion that keeps no backup.
    WriteBytes(folder / "other.BAK", "the user's own file");
    Convert(folder / "scene.atr");
    Convert(folder / "other.atr");
    EXPECT_EQ(ReadBytes(folder / "scene.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "other.atr"), kConverted);
    // Nothing the user did not ask for is deleted, and no temporary file stays.
    EXPECT_EQ(ReadBytes(folder / "other.BAK"), "the user's own file");
    // Exactly these three files prove that no temporary file stays and that no backup was made for
    // scene.atr.
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"other.BAK", "other.atr", "scene.atr"}));
}

TEST(ConvertAtrFileTest, KeptBackupIsThePreviousContentAndReplacesAnEarlierOne) {
    test::TempFolder folder;
    WriteBytes(folder / "scene.atr", kInput);
    // The backup written by the conversion overwrites this earlier one.
    WriteBytes(folder / "scene.BAK", "an earlier backup");
    Convert(folder / "scene.atr", true);
    EXPECT_EQ(ReadBytes(folder / "scene.atr"), kConverted);
    // The backup holds the content from before the conversion, not the earlier backup's.
    EXPECT_EQ(ReadBytes(folder / "scene.BAK"), kInput);
    EXPECT_EQ(Listing(folder), (std::vector<std::string>{"scene.BAK", "scene.atr"}));
}

TEST(ConvertAtrFileTest, EmptyFileGivesEmptyFile) {
    test::TempFolder folder;
    WriteBytes(folder / "empty.atr", "");
    // A zero-byte input must not fail and yields zero bytes.
    Convert(folder / "empty.atr");
    EXPECT_EQ(ReadBytes(folder / "empty.atr"), "");
}

TEST(ConvertAtrFileTest, JapaneseNamesAndRelativePaths) {
    test::TempFolder folder;
    std::filesystem::create_directory(Path(folder / "temp"));
    WriteBytes(folder / "temp/_temp.atr", kInput);
    WriteBytes(folder / "temp/材質 1.atr", kInput);
    const auto previous = std::filesystem::current_path();
    // Relative paths below are taken from the working directory, which moves into the folder until
    // it is set back.
    std::filesystem::current_path(Path(folder.path()));
    Convert("temp/_temp.atr");
    Convert("temp/材質 1.atr", true);
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadBytes(folder / "temp/_temp.atr"), kConverted);
    EXPECT_EQ(ReadBytes(folder / "temp/材質 1.atr"), kConverted);
    // The backup keeps the stem with its space and Japanese characters and replaces ".atr" with
    // ".BAK".
    EXPECT_EQ(ReadBytes(folder / "temp/材質 1.BAK"), kInput);
}

TEST(ConvertAtrFileTest, TellsWhetherAConversionWouldChangeAFile) {
    struct Case {
        const char* name;
        std::string content;
        std::string options;
        bool changes;
    } const cases[] = {
        {"not converted yet", kInput, kOptions, true},
        {"converted with these options", kConverted, kOptions, false},
        {"converted with other options", kConverted, MakeEdgeOptions(0, 0.01), true},
        {"converted, but a line ends in LF alone", kConverted + "x\n}\r\n", kOptions, true},
        {"converted, then an end-of-file mark", kConverted + "\x1a", kOptions, true},
        {"nothing to convert", "", kOptions, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        WriteBytes(folder / "c.atr", c.content);
        EXPECT_EQ(AtrFileWouldChange(folder / "c.atr", c.options), c.changes);
        // The check must only read: the content stays byte for byte, and no other file appears in
        // the folder.
        EXPECT_EQ(ReadBytes(folder / "c.atr"), c.content);
        EXPECT_EQ(Listing(folder), (std::vector<std::string>{"c.atr"}));
    }
}

}  // namespace
}  // namespace brelvo
