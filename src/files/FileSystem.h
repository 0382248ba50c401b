#pragma once

#include <cstdint>
#include <string>

// The few file-system operations conversions need, with failures as InOutError codes.
// Paths are UTF-8 text (bytes as they are where a name is not UTF-8); each platform has its
// own implementation file.
namespace brelvo::FileSystem {

// Identifies a file: equal for two names of one file.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t file = 0;
    bool operator==(const FileId&) const = default;
};

struct FileStatus {
    int error = 0;  // 0 when something stands under the name, else the InOutError code
    bool regular = false;
    bool folder = false;
    FileId id;
};

// What stands under the path. With followLinks a symbolic link reports what it points to.
FileStatus Status(const std::string& path, bool followLinks);

// Whether the user may put new content under the file's name, as they may write to it: a file
// of their own (read-only or not) or one they may write. Another user's file they may only
// read is not theirs to replace, even where the folder would let them.
bool MayReplace(const std::string& path);

// Whether files can be added to the folder but not removed or renamed (Linux's append-only
// attribute): a replaced file could not take its place there.
bool IsAppendOnlyFolder(const std::string& folder);

}  // namespace brelvo::FileSystem
