#include <gtest/gtest.h>

#include "Wildcards.h"

namespace brelvo {
namespace {

TEST(WildcardsTest, MatchesAsTheWindowsCommandLineDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } const cases[] = {
        {"*.atr", "scene.atr", true},   {"*.atr", "SCENE.ATR", true},    {"*.atr", "scene.atrx", false},
        {"*.atr", ".atr", true},        {"*", "anything", true},         {"s?ene.*", "scene.atr", true},
        {"s?ene.*", "sene.atr", false}, {"*材質*", "新材質1.atr", true}, {"??.atr", "材質.atr", true},
        {"a*b*c", "aXbYbZc", true},     {"a*b*c", "aXbYbZ", false},      {"*.atr", "a.atr.bak", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        // The trace names the pattern and the name of the failing case.
        EXPECT_EQ(MatchesWildcard(c.pattern, c.name), c.matches);
    }
}

}  // namespace
}  // namespace brelvo
