#include "CommandLine.h"

namespace brelvo {

bool CommandLine::AnswersSlashQuestionMark() {
    return false;
}

std::vector<std::string> CommandLine::ProgramArguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}

}  // namespace brelvo
