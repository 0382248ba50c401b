#pragma once

#include <string>
#include <vector>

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
    bool anyName = false;  // convert files whatever their names
    bool verbose = false;  // list each file as it is converted
    std::vector<std::string> files;

    // Throws UsageError for anything it does not understand.
    static CommandLine Parse(const std::vector<std::string>& arguments);

    // Throws UsageError, before anything is converted, for a file whose name does not end in
    // ".atr" (ASCII capitals or not) unless anyName is set: a file of another kind would be
    // rewritten as if it were an attribute file, or a backup name made for it by mistake.
    void RequireAtrNames() const;

    // The rates the main window's box can be given as a thickness: 0 to 999 thousandths.
    static constexpr double kMinimumRate = 0;
    static constexpr double kMaximumRate = 0.999;
};

}  // namespace brelvo
