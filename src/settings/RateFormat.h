#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvo {

// Writes an outline rate the way it appears in option lines: at most 15 significant digits,
// fixed notation from 0.0001 up to below 1E15, otherwise "2.5E-5" style. The decimal separator
// is always a point, whatever the locale, because every other number on the line uses one.
std::string FormatRate(double value);

// Reads a rate written as FormatRate writes it, or as people and scripts write decimal numbers:
// an optional sign, digits with an optional fractional part after a point, an optional exponent
// ("-0.005", "1E-5", "1e+300", ".5"). Gives the nearest double, whatever the locale: beyond the
// largest double that is an infinity, below the smallest a zero. Nothing else is a rate (no
// blanks, "inf", "nan", hexadecimal or a decimal comma): those give nothing.
std::optional<double> ReadRate(std::string_view text);

}  // namespace brelvo
