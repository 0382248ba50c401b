#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

#include "CommandLine.h"
#include "CommandRun.h"
#include "EdgeOptions.h"
#include "Output.h"
#include "StopRequests.h"
#ifdef _WIN32
#include "WideText.h"
#include "Wildcards.h"
#endif

namespace {

#ifdef _WIN32
// The command line as UTF-8: the narrow argv of Windows holds the system code page, which
// cannot spell every file name.
std::vector<std::string> Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(brelvo::Utf8Text(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
    return {argv + 1, argv + argc};
}
#endif

int UsageFailure(brelvo::Output& output, const brelvo::UsageError& error) {
    output.Complain(output.messages.Usage(error));
    output.error.Write(output.messages.TryHelp() + "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    brelvo::Output output;
    const std::vector<std::string> arguments = Arguments(argc, argv);
    brelvo::CommandLine line;
    // Stops are answered from here on: a walk through a large tree of folders takes a while.
    brelvo::StopRequests stops;
    std::vector<brelvo::FolderWalk::Found> files;
    try {
        line = brelvo::CommandLine::Parse(arguments);
#ifdef _WIN32
        line.files = brelvo::ExpandWildcards(line.files);
#endif
        if (!line.files.empty()) {
            files = line.FilesToHandle();
        }
    } catch (const brelvo::UsageError& error) {
        stops.EndIfRequested();
        return UsageFailure(output, error);
    }
    const std::string edgeOptions = brelvo::MakeEdgeOptions(line.preset - 1, line.rate);
    switch (line.action) {
        case brelvo::CommandLine::Action::Help:
            return output.Print(output.messages.Help());
        case brelvo::CommandLine::Action::Version:
            return output.Print(std::string("brelvo-convert ") + BRELVO_VERSION + "\n");
        case brelvo::CommandLine::Action::PrintOptions:
            return output.Print(edgeOptions + "\n");
        default:
            break;
    }
    const int status = brelvo::CommandRun(line, edgeOptions, output).Run(files);
    stops.EndIfRequested();
    return status;
}
