#include <gtest/gtest.h>

#include "StartArguments.h"

namespace brelvo {
namespace {

TEST(StartArgumentsTest, FilesOptionsAndQuestions) {
    using Action = StartArguments::Action;
    struct Case {
        std::vector<std::string> arguments;
        Action action;
        bool userFolder;
        std::vector<std::string> files;
        std::vector<std::string> unknown;
    } const cases[] = {
        {{}, Action::Open, false, {}, {}},
        {{"/home/u/a.atr", "b.txt"}, Action::Open, false, {"/home/u/a.atr", "b.txt"}, {}},
#ifndef _WIN32
        {{"--user-folder", "a.atr"}, Action::Open, true, {"a.atr"}, {}},
#else
        {{"--user-folder", "a.atr"}, Action::Open, false, {"a.atr"}, {"--user-folder"}},
        {{"a.atr", "/?"}, Action::Help, false, {"a.atr"}, {}},
#endif
        {{"a.atr", "--version", "--bogus"}, Action::Version, false, {"a.atr"}, {}},
        {{"--bogus", "--help"}, Action::Help, false, {}, {"--bogus"}},
        {{"-h"}, Action::Help, false, {}, {}},
        {{"-x", "-", "a.atr"}, Action::Open, false, {"-", "a.atr"}, {"-x"}},
        {{"--", "--help", "-x.atr"}, Action::Open, false, {"--help", "-x.atr"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const StartArguments start = StartArguments::Parse(c.arguments);
        EXPECT_EQ(start.action, c.action);
        EXPECT_EQ(start.userFolder, c.userFolder);
        EXPECT_EQ(start.files, c.files);
        EXPECT_EQ(start.unknown, c.unknown);
    }
}

}  // namespace
}  // namespace brelvo
