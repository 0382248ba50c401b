/*
 * Turns the converter's arguments into a CommandLine and then into the list of files to handle.
 * Parse reads the arguments once, from left to right, filling the fields and noting the flags it
 * does not store. It then checks which flags may go together and picks the action. FilesToHandle
 * runs later on the parsed result and uses the recursive and anyName fields that Parse set. Every
 * refusal is thrown as a UsageError that carries the problem and the text that caused it.
 */
#include "CommandLine.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "FilePath.h"
#include "FileSystem.h"
#include "RateFormat.h"

namespace brelvo {

namespace {

// Every rate the main window's box can leave is finite, negative and huge ones included: a
// script passes on what the user set there.
double ParseRate(std::string_view text) {
    // If ReadRate cannot read the text, the rate is InvalidRate; if it reads the text as infinity
    // or NaN, it is RateTooLarge instead.
    const std::optional<double> rate = ReadRate(text);
    if (!rate) {
        throw UsageError(UsageError::Problem::InvalidRate, std::string(text));
    }
    if (!std::isfinite(*rate)) {
        throw UsageError(UsageError::Problem::RateTooLarge, std::string(text));
    }
    return *rate;
}

int ParsePreset(std::string_view text) {
    // Only a single character from '1' to '4' passes, so "04", "5" and "" are refused; for "3" the
    // result is '3' - '0' = 3.
    if (text.size() != 1 || text[0] < '1' || text[0] > '4') {
        throw UsageError(UsageError::Problem::InvalidPreset, std::string(text));
    }
    return text[0] - '0';
}

}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& arguments) {
    CommandLine line;
    bool printOptions = false;
    bool check = false;
    bool restore = false;
    // The options that shape a conversion, given on the line rather than left at their defaults.
    std::optional<std::string> shapingOption;
    // After "--", every argument is a file name, even "--help" or "-x".
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // "/?" asks for help only before "--". It returns at once, so later arguments are never
        // checked.
        if (!optionsEnded && AnswersSlashQuestionMark() && argument == "/?") {
            line.action = Action::Help;
            return line;
        }
        if (optionsEnded || !argument.starts_with("--")) {
            // A lone "-" is longer than nothing but not longer than one character, so it is taken
            // as a file name; "-x" is refused as an unknown option.
            if (!optionsEnded && argument.size() > 1 && argument.starts_with('-')) {
                throw UsageError(UsageError::Problem::UnknownOption, argument);
            }
            line.files.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "--rate=0.5" splits into the name "--rate" and the value "0.5". "--rate=" gives an empty
        // value rather than no value.
        const auto equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        std::optional<std::string> value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        }
        // With no "=", the next argument is the value, and i moves past it so it is not read again
        // as a file.
        const auto takeValue = [&]() -> std::string {
            if (value) {
                return *value;
            }
            if (i + 1 >= arguments.size()) {
                throw UsageError(UsageError::Problem::NeedsValue, name);
            }
            return arguments[++i];
        };
        // A flag given a value, such as "--check=1", is refused with TakesNoValue.
        const auto noValue = [&] {
            if (value) {
                throw UsageError(UsageError::Problem::TakesNoValue, name);
            }
        };
        if (name == "--preset") {
            line.preset = ParsePreset(takeValue());
            // If --preset or --rate is given more than once, the last one wins. shapingOption
            // remembers the last of the two that was named.
            shapingOption = name;
        } else if (name == "--rate") {
            line.rate = ParseRate(takeValue());
            shapingOption = name;
        } else if (name == "--check") {
            noValue();
            check = true;
        } else if (name == "--restore") {
            noValue();
            restore = true;
        } else if (name == "--keep-backup") {
            noValue();
            line.keepBackup = true;
        } else if (name == "--any-name") {
            noValue();
            line.anyName = true;
        } else if (name == "--recursive") {
            noValue();
            line.recursive = true;
        } else if (name == "--verbose") {
            noValue();
            line.verbose = true;
        } else if (name == "--print-options") {
            noValue();
            printOptions = true;
        } else if (name == "--help") {
            // --help and --version return at once, so only the arguments before them have been
            // checked.
            noValue();
            line.action = Action::Help;
            return line;
        } else if (name == "--version") {
            noValue();
            line.action = Action::Version;
            return line;
        } else {
            throw UsageError(UsageError::Problem::UnknownOption, name);
        }
    }
    if (printOptions) {
        // --preset, --rate and --verbose may go with --print-options; anything that names files or
        // picks another action may not.
        if (!line.files.empty() || line.keepBackup || line.anyName || line.recursive || check || restore) {
            throw UsageError(UsageError::Problem::PrintOptionsAlone, {});
        }
        line.action = Action::PrintOptions;
        return line;
    }
    if (check) {
        // Check is tested first, so "--check --restore" is reported as NotWithCheck, naming
        // --restore.
        if (restore || line.keepBackup) {
            throw UsageError(UsageError::Problem::NotWithCheck, restore ? "--restore" : "--keep-backup");
        }
        line.action = Action::Check;
    } else if (restore) {
        // The message names the last shaping option given, and names --keep-backup only when
        // neither shaping option was given.
        if (line.keepBackup || shapingOption) {
            throw UsageError(UsageError::Problem::NotWithRestore, shapingOption.value_or("--keep-backup"));
        }
        line.action = Action::Restore;
    }
    // Convert, Check and Restore all need at least one file.
    if (line.files.empty()) {
        throw UsageError(UsageError::Problem::NoFiles, {});
    }
    return line;
}

std::vector<FolderWalk::Found> CommandLine::FilesToHandle() const {
    std::vector<FolderWalk::Found> found;
    FolderWalk walk;
    for (const std::string& file : files) {
        // Paths are handled in the order they were named. The first one refused throws, and the
        // files already gathered are dropped with it.
        if (FileSystem::Status(file, true).folder) {
            if (!recursive) {
                throw UsageError(UsageError::Problem::IsAFolder, file);
            }
            walk.Add(file, found);
        } else if (anyName || FilePath::HasAtrEnding(file)) {
            found.push_back({file});
        } else {
            throw UsageError(UsageError::Problem::NotAnAtrName, file);
        }
    }
    return found;
}

}  // namespace brelvo
