#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The file-system operations conversions need beyond open files, with failures as InOutError
// codes. Paths are UTF-8 text (bytes as they are where a name is not UTF-8); each platform has
// its own implementation file.
namespace brelvo::FileSystem {

// Identifies a file: equal for two names of one file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    auto operator<=>(const FileId&) const = default;
};

struct FileStatus {
    int error = 0;  // 0 when something stands under the name, else the InOutError code
    bool regular = false;
    bool folder = false;
    bool symbolicLink = false;  // only when links are not followed
    FileId id;
    // A number for its owner, equal for two files of one owner (0 where the platform gives none
    // to compare).
    std::uint64_t owner = 0;
};

// What stands under the path. With followLinks a symbolic link reports what it points to.
FileStatus Status(const std::string& path, bool followLinks);

// The file under the name, not following a symbolic link, when there is one.
inline bool Holds(const std::string& path, const FileId& id) {
    const FileStatus status = Status(path, false);
    return status.error == 0 && status.id == id;
}

// Whether the user may put new content under the file's name, as they may write to it: a file
// of their own (read-only or not) or one they may write. Another user's file they may only
// read is not theirs to replace, even where the folder would let them.
bool MayReplace(const std::string& path);

// Whether files can be added to the folder but not removed or renamed (Linux's append-only
// attribute): a replaced file could not take its place there.
bool IsAppendOnlyFolder(const std::string& folder);

// Swaps what two names in one folder hold, in one step. False, with nothing done, where the
// file system cannot.
bool Exchange(const std::string& a, const std::string& b);

// Gives the file under `from` a second name. False, with nothing done, where the file system
// has no hard links. A symbolic link gets a second name itself, not what it points to.
bool Link(const std::string& from, const std::string& to);

// Gives the file under `from` the name `to`, in one step, replacing what stood there.
void Rename(const std::string& from, const std::string& to);

// Gives the file under `from` the name `to` when nothing stands there; false, with nothing
// done, when something does.
bool RenameIfFree(const std::string& from, const std::string& to);

// Removes the name, when it still holds the file `id` (and is no folder). Reports nothing.
void RemoveIfHolds(const std::string& path, const FileId& id);

// Renames, and the names removed, in the folder reach the disk. Where a file system cannot
// flush a folder, its renames are as durable as they get.
void SyncFolder(const std::string& folder);

// The names in the folder that hold `part` ("~brelvo."), read in one pass over the folder.
std::vector<std::string> NamesContaining(const std::string& folder, std::string_view part);

// Whether the user running the program owns what stands under the name (not following a link).
bool OwnedByUser(const std::string& path);

// Whether a conversion holds the file under the name (it is locked, or on Windows open without
// letting it be removed), without following a symbolic link or waiting on a device.
bool HeldByConversion(const std::string& path);

// The name of the file's owner as the system knows it (its number where it has no name), for
// messages; empty where the platform has none to give.
std::string OwnerName(const std::string& path);

// One entry of a folder as the folder tells it: a symbolic link (on Windows a junction too) is a
// link, whatever it points to.
struct FolderEntry {
    enum class Kind { File, Folder, Link, Other };
    std::string name;
    Kind kind = Kind::Other;
};

struct FolderListing {
    FileId id;  // the folder that was listed
    std::vector<FolderEntry> entries;
};

// The folder's entries, "." and ".." left out, in no particular order. A link under the name
// itself is followed only with followLink; without, nothing is listed (nullopt). Throws
// InOutError when the folder cannot be listed.
std::optional<FolderListing> ListFolder(const std::string& folder, bool followLink);

}  // namespace brelvo::FileSystem
