#pragma once

#include <string>
#include <vector>

#include "FolderWalk.h"
#include "UsageError.h"

namespace brelvo {

// What the command-line converter was asked to do.
struct CommandLine {
    // Check tells which files a conversion would change, writing nothing; Restore puts each
    // file's backup back in its place, its converted content becoming the backup.
    enum class Action { Convert, Check, Restore, PrintOptions, Help, Version };

    Action action = Action::Convert;
    int preset = 4;  // as the main window numbers its presets, 1 to 4
    double rate = 0.003;
    bool keepBackup = false;
    bool anyName = false;    // convert files named on the line whatever their names
    bool recursive = false;  // take the attribute files under the folders named
    bool verbose = false;    // list each file as it is converted
    std::vector<std::string> files;

    // Throws UsageError for anything it does not understand.
    static CommandLine Parse(const std::vector<std::string>& arguments);
    // Whether "/?" asks for the usage, as Windows programs answer it; elsewhere it is a name like
    // any other.
    static bool AnswersSlashQuestionMark();
    // The arguments the program was started with, as UTF-8, without the program's own name.
    static std::vector<std::string> ProgramArguments(int argc, char** argv);

    // The files to handle, in order: those named, and with recursive the attribute files under
    // the folders named. Throws UsageError before anything is done for a folder named without
    // recursive, and for a file whose name does not end in ".atr" (ASCII capitals or not) unless
    // anyName is set: a file of another kind would be rewritten as if it were an attribute file,
    // or a backup name made for it by mistake.
    std::vector<FolderWalk::Found> FilesToHandle() const;
};

}  // namespace brelvo
