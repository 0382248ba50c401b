#include "StartArguments.h"

namespace brelvo {

namespace {

// Windows programs answer "/?" with their usage; elsewhere it is a name like any other. They
// keep their working file in their own folder, where the user may write.
#ifdef _WIN32
constexpr bool kAnswersSlashQuestionMark = true;
constexpr bool kHasUserFolder = false;
#else
constexpr bool kAnswersSlashQuestionMark = false;
constexpr bool kHasUserFolder = true;
#endif

}  // namespace

StartArguments StartArguments::Parse(const std::vector<std::string>& arguments) {
    StartArguments start;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && kAnswersSlashQuestionMark && argument == "/?") {
            start.action = Action::Help;
            return start;
        }
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            start.files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            start.action = Action::Help;
            return start;
        } else if (argument == "--version") {
            start.action = Action::Version;
            return start;
        } else if (kHasUserFolder && argument == "--user-folder") {
            start.userFolder = true;
        } else {
            start.unknown.push_back(argument);
        }
    }
    return start;
}

}  // namespace brelvo
