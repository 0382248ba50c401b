#pragma once

#include <stdexcept>
#include <string>

namespace brelvo {

// A command line the converter does not understand. It says what is wrong and with which
// argument, so that the message can be given in the user's language; what() is the English.
class UsageError : public std::runtime_error {
public:
    enum class Problem {
        UnknownOption,
        NeedsValue,
        TakesNoValue,
        InvalidPreset,
        InvalidRate,
        RateTooLarge,  // beyond the largest double
        PrintOptionsAlone,
        NoFiles,
        NotAnAtrName,
        // A folder named without --recursive.
        IsAFolder,
        NoMatch,
        // An option that cannot go with --check (which changes nothing) or --restore (which
        // puts backups back and converts nothing); the argument is that option.
        NotWithCheck,
        NotWithRestore,
    };

    UsageError(Problem problem, std::string argument);

    Problem Reason() const noexcept { return m_problem; }
    // The option, value or file name the problem is about; empty where there is none.
    const std::string& Argument() const noexcept { return m_argument; }

private:
    Problem m_problem;
    std::string m_argument;
};

}  // namespace brelvo
