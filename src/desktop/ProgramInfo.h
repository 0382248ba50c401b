#pragma once

#include <string>

namespace brelvo {

// What the desktop program says about itself: its version, its licence and its usage, on the
// terminal (--version, --help) and in its "バージョン情報" box.
struct ProgramInfo {
    // "Brelvo 0.1.0".
    static std::string NameAndVersion();
    // The version, the copyright and the licence, for --version and the box.
    static std::string About();
    // The usage, for --help.
    static std::string Usage();
    // For an option the program does not know.
    static std::string UnknownOption(const std::string& option);
};

}  // namespace brelvo
