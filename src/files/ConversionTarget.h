#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FileSystem.h"

namespace brelvo {

// A file about to be converted in place, and the names the conversion will touch: every check
// of the name and of what stands under it, made before anything is touched.
class ConversionTarget {
public:
    // A backup one run has made: the backup's file, and the converted file it belongs to.
    struct BackupMade {
        FileSystem::FileId backup;
        FileSystem::FileId file;
    };
    using BackupsMade = std::vector<BackupMade>;

    // Refuses, with InOutError and before anything changed: a name holding a NUL or, on
    // Windows, a name Windows alters (kNameWindowsAlters or kPathNotFound); a path that names no
    // file (2, or 3 when a folder is missing), a folder (kIsAFolder) or another non-file (5); a
    // name too short for a backup name; a name that is its own backup name ignoring capitals or
    // a symbolic link to it; another user's file the user may not write (5); a file in an
    // append-only folder; with makeBackup also a backup name that is a folder, that another
    // user than the file's owner owns (kBackupOfAnotherUser), or that a backup of another file
    // of this run stands under.
    static ConversionTarget Check(const std::string& path, bool makeBackup, const BackupsMade* made);

    // The backup beside an attribute file: in the file's own folder, the file's name less its
    // last four characters, then ".BAK" ("scene.atr" gives "scene.BAK"). Characters are UTF-8
    // characters where the name is valid UTF-8, and single bytes where it is not (a name in the
    // system code page). Throws InOutError(kNameTooShort) for a name of four characters or
    // fewer, whose backup name would be ".BAK" alone.
    static std::string BackupName(std::string_view path);

    // Whether Windows opens something else than a file of this name: a name ending in a dot or
    // a blank (Windows drops them) or a device name such as "con.atr" or "nul.x.atr".
    static bool IsNameWindowsAlters(std::string_view name);

    const std::string& Path() const { return m_path; }
    const std::string& Backup() const { return m_backup; }
    // The directory entry at the path (a symbolic link itself), and the file read.
    FileSystem::FileId Entry() const { return m_entry; }
    FileSystem::FileId Contents() const { return m_contents; }

private:
    ConversionTarget(std::string path, std::string backup)
        : m_path(std::move(path)), m_backup(std::move(backup)) {}

    std::string m_path;
    std::string m_backup;
    FileSystem::FileId m_entry;
    FileSystem::FileId m_contents;
};

}  // namespace brelvo
