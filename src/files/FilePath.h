#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Splitting paths into folder and file name, with the platform's separators ("/", and "\" on
// Windows too). Paths are text as the user gave them; nothing here touches the disk.
namespace brelvo::FilePath {

bool IsSeparator(char c);

// Whether names follow Windows' rules: "\" separates too, and the system alters some names
// before it opens them (a trailing dot or blank, a device's name).
bool FollowsWindowsNames();

// Where the file name begins: after the last separator, or 0.
std::size_t NameStart(std::string_view path);

// The file name: what follows the last separator.
std::string_view NameOf(std::string_view path);

// The folder holding the file: "." for a bare name, the root itself for a file in the root.
std::string FolderOf(std::string_view path);

// Whether two names are the same, ASCII letters compared without regard to case (as Windows and
// most shares compare names, and as a user reads them).
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether a name is an attribute file's: its last four characters are ".atr", ASCII letters
// compared without regard to case. Only the name counts, not what it names.
bool HasAtrEnding(const std::string& name);

}  // namespace brelvo::FilePath
