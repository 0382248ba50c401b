#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <memory>

#include "DiskWait.h"
#include "FilePath.h"
#include "FileSystem.h"
#include "InOutError.h"
#include "PlatformError.h"
#include "SystemCall.h"

namespace brelvo::FileSystem {

namespace {

// The user the program runs as, asked once: a run looks at many files.
uid_t User() {
    static const uid_t user = ::geteuid();
    return user;
}

FileId IdOf(const struct stat& info) {
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// A file descriptor closed at the end of the scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

// A temporary file's own descriptor, opened without following a symbolic link or waiting on a
// device.
int OpenLeftover(const std::string& path) {
    return Uninterrupted(
        [&] { return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
}

}  // namespace

FileStatus Status(const std::string& path, bool followLinks) {
    struct stat info {};
    const int result = followLinks ? Uninterrupted([&] { return ::stat(path.c_str(), &info); })
                                   : Uninterrupted([&] { return ::lstat(path.c_str(), &info); });
    FileStatus status;
    if (result != 0) {
        status.error = ErrorCodeForPath(errno, path);
        return status;
    }
    status.regular = S_ISREG(info.st_mode);
    status.folder = S_ISDIR(info.st_mode);
    status.symbolicLink = S_ISLNK(info.st_mode);
    status.id = IdOf(info);
    status.owner = info.st_uid;
    return status;
}

bool MayReplace(const std::string& path) {
    struct stat info {};
    if (Uninterrupted([&] { return ::stat(path.c_str(), &info); }) != 0 || info.st_uid == User()) {
        return true;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno != EACCES;
}

bool IsAppendOnlyFolder([[maybe_unused]] const std::string& folder) {
#ifdef __linux__
    const Descriptor fd(
        Uninterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    int flags = 0;
    return fd.get() >= 0 && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL) != 0;
#else
    return false;
#endif
}

bool Exchange([[maybe_unused]] const std::string& a, [[maybe_unused]] const std::string& b) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (Uninterrupted(
            [&] { return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE); }) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        throw InOutError(ErrorCodeForPath(errno, a));
    }
#endif
    return false;
}

bool Link(const std::string& from, const std::string& to) {
    if (Uninterrupted([&] { return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0); }) == 0) {
        return true;
    }
    if (errno == EPERM || errno == ENOTSUP || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS) {
        return false;
    }
    throw InOutError(ErrorCodeForPath(errno, to));
}

void Rename(const std::string& from, const std::string& to) {
    if (Uninterrupted([&] { return ::rename(from.c_str(), to.c_str()); }) != 0) {
        throw InOutError(ErrorCodeForPath(errno, to));
    }
}

bool RenameIfFree(const std::string& from, const std::string& to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (Uninterrupted([&] {
            return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        }) == 0) {
        return true;
    }
    if (errno == EEXIST) {
        return false;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        throw InOutError(ErrorCodeForPath(errno, to));
    }
#endif
    // A second name fails where one stands already; without hard links, the look comes right
    // before the rename.
    try {
        if (Link(from, to)) {
            Uninterrupted([&] { return ::unlink(from.c_str()); });
            return true;
        }
    } catch (const InOutError& error) {
        if (error.code() == InOutError::kFileExists) {
            return false;
        }
        throw;
    }
    struct stat info {};
    if (Uninterrupted([&] { return ::lstat(to.c_str(), &info); }) == 0) {
        return false;
    }
    Rename(from, to);
    return true;
}

void RemoveIfHolds(const std::string& path, const FileId& id) {
    struct stat info {};
    if (Uninterrupted([&] { return ::lstat(path.c_str(), &info); }) == 0 && !S_ISDIR(info.st_mode) &&
        IdOf(info) == id) {
        Uninterrupted([&] { return ::unlink(path.c_str()); });
    }
}

void SyncFolder(const std::string& folder) {
    DiskWait::Around([&] {
        const Descriptor fd(
            Uninterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
        if (fd.get() < 0) {
            throw InOutError(ErrorCodeFromSystem(errno));
        }
        // Some file systems cannot flush a folder and say so; their renames are as durable as they
        // get.
        if (Uninterrupted([&] { return ::fsync(fd.get()); }) != 0 && errno != EINVAL && errno != ENOTSUP) {
            throw InOutError(ErrorCodeFromSystem(errno));
        }
    });
}

std::vector<std::string> NamesContaining(const std::string& folder, std::string_view part) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name.find(part) != std::string_view::npos) {
            names.emplace_back(name);
        }
    }
    ::closedir(listing);
    return names;
}

bool OwnedByUser(const std::string& path) {
    struct stat info {};
    return Uninterrupted([&] { return ::lstat(path.c_str(), &info); }) == 0 && info.st_uid == User();
}

bool HeldByConversion(const std::string& path) {
    const Descriptor fd(OpenLeftover(path));
    return fd.get() >= 0 && ::flock(fd.get(), LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

std::string OwnerName(const std::string& path) {
    struct stat info {};
    if (Uninterrupted([&] { return ::lstat(path.c_str(), &info); }) != 0) {
        return {};
    }
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(info.st_uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->pw_name;
    }
    return std::to_string(info.st_uid);
}

std::optional<FolderListing> ListFolder(const std::string& folder, bool followLink) {
    // Opened once, so that the folder listed is the one whose identity is given and, without
    // followLink, no link put in its place meanwhile is followed.
    const int fd = Uninterrupted([&] {
        return ::open(folder.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    });
    if (fd < 0) {
        if (!followLink && errno == ELOOP) {
            return std::nullopt;
        }
        throw InOutError(ErrorCodeForPath(errno, folder));
    }
    FolderListing listing;
    struct stat info {};
    DIR* opened = ::fstat(fd, &info) == 0 ? ::fdopendir(fd) : nullptr;
    if (opened == nullptr) {
        const int error = errno;
        ::close(fd);
        throw InOutError(ErrorCodeForPath(error, folder));
    }
    struct Closing {
        void operator()(DIR* folder) const { ::closedir(folder); }
    };
    const std::unique_ptr<DIR, Closing> closing(opened);
    listing.id = IdOf(info);
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(opened);
        if (entry == nullptr) {
            if (errno != 0) {
                throw InOutError(ErrorCodeForPath(errno, folder));
            }
            return listing;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            // Some file systems leave the type to a look of its own.
            struct stat entryInfo {};
            if (::fstatat(::dirfd(opened), entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) == 0) {
                type = S_ISLNK(entryInfo.st_mode)   ? DT_LNK
                       : S_ISDIR(entryInfo.st_mode) ? DT_DIR
                       : S_ISREG(entryInfo.st_mode) ? DT_REG
                                                    : DT_UNKNOWN;
            }
        }
        using Kind = FolderEntry::Kind;
        listing.entries.push_back({std::string(name), type == DT_REG   ? Kind::File
                                                      : type == DT_DIR ? Kind::Folder
                                                      : type == DT_LNK ? Kind::Link
                                                                       : Kind::Other});
    }
}

}  // namespace brelvo::FileSystem
