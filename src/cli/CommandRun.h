#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "FolderWalk.h"
#include "Output.h"

namespace brelvo {

// Does what the command line asks with each of its files in turn, a file found twice (by two
// paths, or in a folder walked and by name) once, and says what it did: the --verbose and
// --check lines on standard output; failures on standard error; and there at the end, on a
// terminal or after a stop, a line of what was done.
class CommandRun {
public:
    CommandRun(const CommandLine& line, std::string edgeOptions, Output& output)
        : m_line(line), m_edgeOptions(std::move(edgeOptions)), m_output(output) {}

    // The exit status. A stop request (Interruption) ends the run after the file in hand, and
    // the last line names the last file done; the caller then ends as the stop asks.
    int Run(const std::vector<FolderWalk::Found>& files);

private:
    int Convert(const std::vector<FolderWalk::Found>& files);
    int Check(const std::vector<FolderWalk::Found>& files);
    int Restore(const std::vector<FolderWalk::Found>& files);
    // Prints a line on standard output, made safe for a terminal; false when that failed.
    bool Say(const std::string& text);
    // The run's last line: after a stop always, otherwise on a terminal.
    void Finish(const std::string& summary, const std::string& lastDone);

    const CommandLine& m_line;
    std::string m_edgeOptions;
    Output& m_output;
};

}  // namespace brelvo
