#include "RateFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace brelvo {

namespace {

struct Decimal {
    std::string digits;  // d1..dn, d1 not zero, no trailing zeros
    int exponent = 0;    // magnitude == 0.d1..dn * 10^exponent
};

// The magnitude to 18 significant digits (correctly rounded), then rounded half-up to 15.
// Rounding in these two stages, not straight to 15 digits, keeps the rate texts the same as
// those that attribute files written earlier already carry.
Decimal ToDecimal15(double magnitude) {
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 17);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // text is "d.ddddddddddddddddde[+-]xx"
    const auto ePos = text.find('e');
    std::string digits;
    digits += text[0];
    digits += text.substr(2, ePos - 2);
    int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str()) + 1;

    const bool roundUp = digits[15] >= '5';
    digits.resize(15);
    if (roundUp) {
        int i = 14;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent};
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Takes the digits at the start of the rest; how many there were.
std::size_t SkipDigits(std::string_view& rest) {
    std::size_t n = 0;
    while (n < rest.size() && IsDigit(rest[n])) {
        ++n;
    }
    rest.remove_prefix(n);
    return n;
}

// For a number of ReadRate's form that no double holds: whether it is too large rather than too
// small, told by the power of ten of its first significant digit.
bool ExceedsDoubles(std::string_view number) {
    if (number.starts_with('-')) {
        number.remove_prefix(1);
    }
    long long power = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (!afterPoint) {
            significant = significant || number[i] != '0';
            power += significant ? 1 : 0;
        } else if (!significant) {
            if (number[i] != '0') {
                significant = true;
            } else {
                --power;
            }
        }
    }
    long long exponent = 0;
    bool negative = false;
    for (++i; i < number.size(); ++i) {
        if (number[i] == '-') {
            negative = true;
        } else if (IsDigit(number[i]) && exponent < 1'000'000) {
            exponent = exponent * 10 + (number[i] - '0');
        }
    }
    return power + (negative ? -exponent : exponent) > 0;
}

}  // namespace

std::optional<double> ReadRate(std::string_view text) {
    // from_chars takes no "+" but does take "inf", "nan" and more: the form is checked here.
    const std::string_view number = text.starts_with('+') ? text.substr(1) : text;
    std::string_view rest = number;
    if (rest.starts_with('-') && !text.starts_with('+')) {
        rest.remove_prefix(1);
    }
    const std::size_t whole = SkipDigits(rest);
    std::size_t fraction = 0;
    if (rest.starts_with('.')) {
        rest.remove_prefix(1);
        fraction = SkipDigits(rest);
    }
    if (whole + fraction == 0) {
        return std::nullopt;
    }
    if (rest.starts_with('e') || rest.starts_with('E')) {
        rest.remove_prefix(1);
        if (rest.starts_with('+') || rest.starts_with('-')) {
            rest.remove_prefix(1);
        }
        if (SkipDigits(rest) == 0) {
            return std::nullopt;
        }
    }
    if (!rest.empty()) {
        return std::nullopt;
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: which, the number's decimal exponent tells.
        const bool negative = number.starts_with('-');
        return ExceedsDoubles(number) ? (negative ? -1 : 1) * std::numeric_limits<double>::infinity()
                                      : (negative ? -0.0 : 0.0);
    }
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

std::string FormatRate(double value) {
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-INF" : "INF";
    }
    if (value == 0.0) {
        return "0";
    }
    const Decimal d = ToDecimal15(std::fabs(value));
    const auto n = static_cast<int>(d.digits.size());
    std::string text = value < 0 ? "-" : "";
    if (d.exponent >= -3 && d.exponent <= 15) {
        if (d.exponent > 0) {
            if (n <= d.exponent) {
                text += d.digits;
                text.append(static_cast<std::size_t>(d.exponent - n), '0');
            } else {
                text += d.digits.substr(0, static_cast<std::size_t>(d.exponent));
                text += '.';
                text += d.digits.substr(static_cast<std::size_t>(d.exponent));
            }
        } else {
            text += "0.";
            text.append(static_cast<std::size_t>(-d.exponent), '0');
            text += d.digits;
        }
    } else {
        text += d.digits[0];
        if (n > 1) {
            text += '.';
            text += d.digits.substr(1);
        }
        text += 'E';
        text += std::to_string(d.exponent - 1);
    }
    return text;
}

}  // namespace brelvo
