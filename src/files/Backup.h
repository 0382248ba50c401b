#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace brelvo {

// The backup beside an attribute file: in the file's own folder, the file's name less its last
// four characters, then ".BAK" ("scene.atr" gives "scene.BAK"). Characters are UTF-8 characters
// where the name is valid UTF-8, and single bytes where it is not (a name in the system code
// page). Throws InOutError(kNameTooShort) for a name of four characters or fewer, whose backup
// name would be ".BAK" alone.
std::string BackupName(std::string_view path);

// Whether Windows opens something else than a file of this name: a name ending in a dot or a
// blank (Windows drops them) or a device name such as "con.atr" or "nul.x.atr".
bool IsNameWindowsAlters(std::string_view name);

// The backups one run has made, so that no file's backup takes the place of another's.
using BackupsMade = std::vector<FileSystem::FileId>;

// What converting the file at path will touch, checked before anything is touched.
struct ConversionTarget {
    std::string backup;           // the backup name
    FileSystem::FileId entry;     // the directory entry at path (a symbolic link itself)
    FileSystem::FileId contents;  // the file the content is read from
};

// Refuses, with InOutError and before anything changed: a path that names no file (2, or 3
// when a folder is missing), a folder or other non-file (5), a name too short for a backup
// name, a name that is its own backup name ignoring capitals or a symbolic link to it (3),
// another user's file the user may not write (5), a file in an append-only folder, and on
// Windows a name Windows alters; with makeBackup also a backup name that is a folder (5) or a
// backup this run has already made.
ConversionTarget CheckTarget(const std::string& path, bool makeBackup, const BackupsMade* made);

}  // namespace brelvo
