#include "StartArguments.h"

namespace brelvo {

StartArguments StartArguments::Parse(const std::vector<std::string>& arguments) {
    StartArguments start;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && AnswersSlashQuestionMark() && argument == "/?") {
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
        } else if (HasUserFolder() && argument == "--user-folder") {
            start.userFolder = true;
        } else {
            start.unknown.push_back(argument);
        }
    }
    return start;
}

}  // namespace brelvo
