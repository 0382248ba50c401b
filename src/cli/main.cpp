#include <string>
#include <vector>

#include "CommandLine.h"
#include "CommandRun.h"
#include "EdgeOptions.h"
#include "Output.h"
#include "StopRequests.h"
#include "Wildcards.h"

namespace {

int UsageFailure(brelvo::Output& output, const brelvo::UsageError& error) {
    output.Complain(output.messages.Usage(error));
    output.error.Write(output.messages.TryHelp() + "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    brelvo::Output output;
    const std::vector<std::string> arguments = brelvo::CommandLine::ProgramArguments(argc, argv);
    brelvo::CommandLine line;
    // Stops are answered from here on: a walk through a large tree of folders takes a while.
    brelvo::StopRequests stops;
    std::vector<brelvo::FolderWalk::Found> files;
    try {
        line = brelvo::CommandLine::Parse(arguments);
        line.files = brelvo::ExpandWildcards(line.files);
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
