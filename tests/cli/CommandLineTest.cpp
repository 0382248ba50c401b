#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CommandLine.h"
#include "TempFolder.h"

namespace brelvo {
namespace {

TEST(CommandLineTest, ParsesOptionsInBothForms) {
    struct Case {
        std::vector<std::string> arguments;
        int preset;
        double rate;
        bool keepBackup;
        std::vector<std::string> files;
    } const cases[] = {
        {{"a.atr"}, 4, 0.003, false, {"a.atr"}},
        {{"--preset=1", "--rate=0.005", "--keep-backup", "a.atr", "b.atr"},
         1,
         0.005,
         true,
         {"a.atr", "b.atr"}},
        {{"--preset", "2", "--rate", "1e-05", "a.atr"}, 2, 0.00001, false, {"a.atr"}},
        {{"--rate=+0.1", "a"}, 4, 0.1, false, {"a"}},
        {{"--rate=0", "a"}, 4, 0, false, {"a"}},
        {{"--rate=0.999", "a"}, 4, 0.999, false, {"a"}},
        // Every rate the main window's box can leave: negative, large, tiny, as the option line
        // writes them.
        {{"--rate", "-0.005", "a"}, 4, -0.005, false, {"a"}},
        {{"--rate=1E-5", "a"}, 4, 0.00001, false, {"a"}},
        {{"--rate=1e+300", "a"}, 4, 1e300, false, {"a"}},
        {{"--rate=1.79769313486231E305", "a"}, 4, 1.79769313486231E305, false, {"a"}},
        {{"--rate=4.94065645841247E-324", "a"}, 4, 4.94065645841247E-324, false, {"a"}},
        {{"--", "--odd name.atr", "-"}, 4, 0.003, false, {"--odd name.atr", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const auto line = CommandLine::Parse(c.arguments);
        EXPECT_EQ(line.action, CommandLine::Action::Convert);
        EXPECT_EQ(line.preset, c.preset);
        EXPECT_EQ(line.rate, c.rate);
        EXPECT_EQ(line.keepBackup, c.keepBackup);
        EXPECT_EQ(line.files, c.files);
    }
}

TEST(CommandLineTest, RateIsTheNearestDouble) {
    EXPECT_EQ(CommandLine::Parse({"--rate=0.1", "f"}).rate, 0.1);
    EXPECT_EQ(CommandLine::Parse({"--rate=2.5E-5", "f"}).rate, 0.000025);
    EXPECT_EQ(CommandLine::Parse({"--rate=0.30000000000000004", "f"}).rate, 0.1 + 0.2);
}

TEST(CommandLineTest, OtherActions) {
    EXPECT_EQ(CommandLine::Parse({"--help"}).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::Parse({"--version"}).action, CommandLine::Action::Version);
    const auto line = CommandLine::Parse({"--print-options", "--preset=1"});
    EXPECT_EQ(line.action, CommandLine::Action::PrintOptions);
    EXPECT_EQ(line.preset, 1);
    const auto check = CommandLine::Parse({"--check", "--rate=0.01", "f"});
    EXPECT_EQ(check.action, CommandLine::Action::Check);
    EXPECT_EQ(check.rate, 0.01);
    EXPECT_EQ(CommandLine::Parse({"f", "--restore", "--any-name", "--verbose"}).action,
              CommandLine::Action::Restore);
}

TEST(CommandLineTest, RejectsWhatItDoesNotUnderstand) {
    using Problem = UsageError::Problem;
    const std::pair<std::vector<std::string>, Problem> cases[] = {
        {{}, Problem::NoFiles},
        {{"--keep-backup"}, Problem::NoFiles},
        {{"--preset=0", "f"}, Problem::InvalidPreset},
        {{"--preset=5", "f"}, Problem::InvalidPreset},
        {{"--preset=1.0", "f"}, Problem::InvalidPreset},
        {{"--preset"}, Problem::NeedsValue},
        {{"--rate=abc", "f"}, Problem::InvalidRate},
        {{"--rate=", "f"}, Problem::InvalidRate},
        {{"--rate=inf", "f"}, Problem::InvalidRate},
        {{"--rate=nan", "f"}, Problem::InvalidRate},
        {{"--rate=+-1", "f"}, Problem::InvalidRate},
        {{"--rate=0.1x", "f"}, Problem::InvalidRate},
        {{"--rate=0,003", "f"}, Problem::InvalidRate},
        {{"--rate=0x1p3", "f"}, Problem::InvalidRate},
        {{"--rate=-infinity", "f"}, Problem::InvalidRate},
        {{"--rate= 0.1", "f"}, Problem::InvalidRate},
        {{"--rate=1e400", "f"}, Problem::RateTooLarge},
        {{"--rate=-1.79769313486232E308", "f"}, Problem::RateTooLarge},
        {{"--bogus", "f"}, Problem::UnknownOption},
        {{"-x", "f"}, Problem::UnknownOption},
        {{"--keep-backup=yes", "f"}, Problem::TakesNoValue},
        {{"--verbose=yes", "f"}, Problem::TakesNoValue},
        {{"--print-options", "f"}, Problem::PrintOptionsAlone},
        {{"--print-options", "--any-name"}, Problem::PrintOptionsAlone},
        {{"--any-name=yes", "f"}, Problem::TakesNoValue},
        {{"--print-options", "--check"}, Problem::PrintOptionsAlone},
        {{"--print-options", "--recursive"}, Problem::PrintOptionsAlone},
        {{"--recursive=yes", "f"}, Problem::TakesNoValue},
        {{"--check"}, Problem::NoFiles},
        {{"--check=yes", "f"}, Problem::TakesNoValue},
        {{"--check", "--keep-backup", "f"}, Problem::NotWithCheck},
        {{"--restore", "--check", "f"}, Problem::NotWithCheck},
        {{"--restore"}, Problem::NoFiles},
        {{"--restore", "--keep-backup", "f"}, Problem::NotWithRestore},
        {{"--restore", "--preset=4", "f"}, Problem::NotWithRestore},
        {{"--rate", "0.003", "--restore", "f"}, Problem::NotWithRestore},
    };
    for (const auto& [arguments, problem] : cases) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        try {
            CommandLine::Parse(arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.Reason(), problem) << error.what();
        }
    }
}

// Only attribute files are converted unless the user says otherwise: a text file or any data
// named otherwise would be rewritten line by line.
TEST(CommandLineTest, OtherNamesNeedAnyName) {
    struct Case {
        std::vector<std::string> arguments;
        bool accepted;
    } const cases[] = {
        {{"a.atr", "B.ATR", "dir/c.AtR"}, true},
        {{"a.atr", "notes.txt"}, false},
        {{"notes"}, false},
        {{"a.atr.bak"}, false},
        {{"--any-name", "a.atr", "notes.txt", "notes"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const auto line = CommandLine::Parse(c.arguments);
        if (c.accepted) {
            EXPECT_EQ(line.FilesToHandle().size(), line.files.size());
        } else {
            EXPECT_THROW(line.FilesToHandle(), UsageError);
        }
    }
}

// A folder is walked only when asked: otherwise the user learns it is a folder and how to ask.
TEST(CommandLineTest, FoldersNeedRecursive) {
    test::TempFolder root;
    std::filesystem::create_directories(test::Path(root / "scene.atr/sub"));
    test::WriteBytes(root / "scene.atr/sub/a.atr", "mat\n}\n");
    test::WriteBytes(root / "b.atr", "mat\n}\n");
    for (const std::string& folder : {root / "scene.atr", root.path()}) {
        try {
            CommandLine::Parse({root / "b.atr", folder}).FilesToHandle();
            ADD_FAILURE() << "accepted " << folder;
        } catch (const UsageError& error) {
            EXPECT_EQ(error.Reason(), UsageError::Problem::IsAFolder) << error.what();
            EXPECT_EQ(error.Argument(), folder);
        }
    }
    const auto found =
        CommandLine::Parse({"--recursive", root / "b.atr", root / "scene.atr"}).FilesToHandle();
    ASSERT_EQ(found.size(), 2U);
    EXPECT_EQ(found[0].path, root / "b.atr");
    std::string walked = found[1].path;
    std::replace(walked.begin(), walked.end(), '\\', '/');  // Windows' separator inside the folder
    std::string expected = root / "scene.atr/sub/a.atr";
    std::replace(expected.begin(), expected.end(), '\\', '/');
    EXPECT_EQ(walked, expected);
}

#ifdef _WIN32
TEST(CommandLineTest, SlashQuestionMarkShowsTheUsage) {
    EXPECT_EQ(CommandLine::Parse({"/?"}).action, CommandLine::Action::Help);
    EXPECT_EQ(CommandLine::Parse({"--", "/?"}).files, std::vector<std::string>{"/?"});
}
#endif

}  // namespace
}  // namespace brelvo
