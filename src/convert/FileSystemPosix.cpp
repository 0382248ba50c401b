#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "FileSystem.h"
#include "InOutError.h"
#include "PlatformError.h"

namespace brelvo::FileSystem {

FileStatus Status(const std::string& path, bool followLinks) {
    struct stat info {};
    const int result = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    FileStatus status;
    if (result != 0) {
        status.error = ErrorCodeForPath(errno, path);
        return status;
    }
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    status.id = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    return status;
}

int RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return ErrorCodeForPath(errno, path);
    }
    return 0;
}

}  // namespace brelvo::FileSystem
