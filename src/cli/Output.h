#pragma once

#include <string>

#include "Messages.h"
#include "StandardStream.h"

namespace brelvo {

// Everything the converter writes goes through here: its two streams and its language.
struct Output {
    StandardStream out{stdout};
    StandardStream error{stderr};
    Messages messages{Messages::UserLanguage()};

    // A line on standard error: the program's name, then the text, made safe for a terminal.
    void Complain(const std::string& text);
    // Writes text to standard output; a failed write (a full disk, a closed pipe) is said on
    // standard error and gives 1, success 0.
    int Print(const std::string& text);
};

}  // namespace brelvo
