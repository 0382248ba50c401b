#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "RateFormat.h"

namespace brelvo {
namespace {

struct RateCase {
    double value;
    const char* text;
};

TEST(RateFormatTest, WritesRatesInShortestGeneralForm) {
    const RateCase cases[] = {
        // The track bar's eleven positions.
        {0.0, "0"},
        {0.001, "0.001"},
        {0.002, "0.002"},
        {0.003, "0.003"},
        {0.004, "0.004"},
        {0.005, "0.005"},
        {0.006, "0.006"},
        {0.007, "0.007"},
        {0.008, "0.008"},
        {0.009, "0.009"},
        {0.01, "0.01"},
        // Values the edit box can leave.
        {0.0025, "0.0025"},
        {0.999, "0.999"},
        {-0.099, "-0.099"},
        {0.1, "0.1"},
        {-0.005, "-0.005"},
        {0.0024, "0.0024"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {0.000025, "2.5E-5"},
        {1000000, "1000000"},
        {-0.0, "0"},
        // Digits beyond the 15th are rounded away; a carry out of the first digit raises E.
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.9999999999999999, "1"},
        {99999.99999999999, "100000"},
        // Both ends of fixed notation.
        {0.00012345, "0.00012345"},
        {0.000099, "9.9E-5"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1.5e15, "1.5E15"},
        {1234567890123456789.0, "1.23456789012346E18"},
        {-2.5e-7, "-2.5E-7"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatRate(c.value), c.text);
    }
}

TEST(RateFormatTest, WritesNonFiniteValuesAsWords) {
    EXPECT_EQ(FormatRate(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(FormatRate(-std::numeric_limits<double>::infinity()), "-INF");
    EXPECT_EQ(FormatRate(std::nan("")), "NAN");
}

// Every rate the desktop program can set must reach the command line as the text it writes.
TEST(RateFormatTest, ReadsBackEveryTextItWrites) {
    const double values[] = {0.003,
                             -0.005,
                             0.00001,
                             -2.5e-7,
                             1.0 / 3.0,
                             1e300 / 1000,
                             -4294967296.0 / 1000,
                             std::numeric_limits<double>::denorm_min(),
                             std::numeric_limits<double>::max() / 1000,
                             1e15,
                             0.0};
    for (const double value : values) {
        const std::string text = FormatRate(value);
        SCOPED_TRACE(text);
        const std::optional<double> read = ReadRate(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(FormatRate(*read), text);
    }
}

TEST(RateFormatTest, ReadsDecimalNumbersOnly) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, double> numbers[] = {
        {"0.003", 0.003},
        {"+0.1", 0.1},
        {"-0.005", -0.005},
        {"1E-5", 0.00001},
        {"1e-05", 0.00001},
        {"1e+300", 1e300},
        {"2.5E-5", 0.000025},
        {".5", 0.5},
        {"5.", 5},
        {"0.30000000000000004", 0.1 + 0.2},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        // Beyond what a double holds: the nearest is an infinity, or a zero of the same sign.
        {"1e400", kInfinity},
        {"-1.79769313486232E308", -kInfinity},
        {"123456789e999999999999", kInfinity},
        {"1e-400", 0.0},
        {"-0.000001e-99999", -0.0},
    };
    for (const auto& [text, value] : numbers) {
        SCOPED_TRACE(text);
        const std::optional<double> read = ReadRate(text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, value);
        EXPECT_EQ(std::signbit(*read), std::signbit(value));
    }
    const char* const others[] = {"",     "abc", "inf",   "-inf",  "nan",   "infinity", "0x1p3", "1,5",
                                  "0.1x", "1e",  "1e+",   "e5",    ".",     "-",        "+-1",   "--1",
                                  " 1",   "1 ",  "1.2.3", "1e5.0", "0,003", "１"};
    for (const char* text : others) {
        EXPECT_FALSE(ReadRate(text).has_value()) << text;
    }
}

TEST(RateFormatTest, AlwaysWritesAndReadsAPointWhateverTheLocale) {
    // A comma in the middle of a point-separated option line would be misread by the renderer, and a
    // script's rate would mean another number on another machine.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(FormatRate(0.003), "0.003");
    EXPECT_EQ(FormatRate(2.5e-5), "2.5E-5");
    EXPECT_EQ(ReadRate("0.003"), 0.003);
    EXPECT_FALSE(ReadRate("0,003").has_value());
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace brelvo
