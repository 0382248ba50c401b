#pragma once

#include <string>
#include <vector>

namespace brelvo {

// What the desktop program is asked on its command line: the files handed to it at start (by
// "Open with", "Send to", a drop on its icon, a shortcut or its menu entry), or only to tell
// its usage or version.
struct StartArguments {
    enum class Action { Open, Help, Version };

    Action action = Action::Open;
    // Work in the user's own folder for the program rather than the current one.
    bool userFolder = false;
    std::vector<std::string> files;
    // Options it does not know, in their order.
    std::vector<std::string> unknown;

    // "--help" or "--version" anywhere before "--" decides at once; after "--" every argument
    // is a file.
    static StartArguments Parse(const std::vector<std::string>& arguments);

    // Whether "/?" asks for the usage, as Windows programs answer it; elsewhere it is a name like
    // any other.
    static bool AnswersSlashQuestionMark();
    // Whether the program has a folder of the user's own to work in (--user-folder). Windows
    // programs keep their working file in their own folder, where the user may write.
    static bool HasUserFolder();
};

}  // namespace brelvo
