#pragma once

#include <string>

namespace brelvo {

// Where the desktop program works when its menu entry starts it on Linux: the user's own data
// folder for Brelvo, holding temp/_temp.atr for RUN, as the Windows program finds it in its own
// folder. A menu starts programs in the home folder, which has no temp/_temp.atr.
class UserFolder {
public:
    // $XDG_DATA_HOME/brelvo, or ~/.local/share/brelvo where it is not set (or not absolute).
    static std::string Path();

    // Makes the folder and its temp/ where missing and puts a copy of the sample there as
    // temp/_temp.atr when nothing stands under that name; a file already there, the user's
    // own or converted, is never replaced. The copy appears whole or not at all. Without a
    // sample (an empty name, or none found) only the folders are made. Throws
    // std::filesystem::filesystem_error when the folders cannot be made.
    static void Prepare(const std::string& folder, const std::string& sample);
};

}  // namespace brelvo
