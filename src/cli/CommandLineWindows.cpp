#include "CommandLine.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include "Owned.h"
#include "WideText.h"

namespace brelvo {

bool CommandLine::AnswersSlashQuestionMark() {
    return true;
}

// The narrow argv of Windows holds the system code page, which cannot spell every file name.
std::vector<std::string> CommandLine::ProgramArguments(int, char**) {
    int count = 0;
    const Owned<wchar_t**, &LocalFree> wide(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(Utf8Text(wide.Get()[i]));
    }
    return arguments;
}

}  // namespace brelvo
