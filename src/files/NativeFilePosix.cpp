#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __linux__
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/utsname.h>
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <vector>

#include "DiskWait.h"
#include "InOutError.h"
#include "NativeFile.h"
#include "PlatformError.h"
#include "SystemCall.h"

namespace brelvo {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

[[noreturn]] void ThrowLastError() {
    throw InOutError(ErrorCodeFromSystem(errno));
}

#ifdef __linux__
std::vector<std::string> AttributeNames(int fd) {
    const ssize_t listed = Uninterrupted([&] { return ::flistxattr(fd, nullptr, 0); });
    if (listed <= 0) {
        return {};
    }
    std::vector<char> list(static_cast<std::size_t>(listed));
    const ssize_t size = Uninterrupted([&] { return ::flistxattr(fd, list.data(), list.size()); });
    std::vector<std::string> names;
    // One NUL-terminated name after the other.
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(names.back().size()) + 1) {
        names.emplace_back(&list[static_cast<std::size_t>(at)]);
    }
    return names;
}

// Nothing where the file has no such attribute; an attribute may have an empty value.
std::optional<std::vector<char>> AttributeValue(int fd, const std::string& name) {
    const ssize_t length = Uninterrupted([&] { return ::fgetxattr(fd, name.c_str(), nullptr, 0); });
    if (length < 0) {
        return std::nullopt;
    }
    std::vector<char> value(static_cast<std::size_t>(length));
    const ssize_t read =
        Uninterrupted([&] { return ::fgetxattr(fd, name.c_str(), value.data(), value.size()); });
    if (read < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(read));
    return value;
}
#endif

// Access lists, security labels and user attributes. Those the new file got from its folder
// (a default access list) and the original lacks are taken away; one that cannot be given or
// taken away refuses the conversion, naming it.
void CopyExtendedAttributes([[maybe_unused]] int from, [[maybe_unused]] int to) {
#ifdef __linux__
    const std::vector<std::string> names = AttributeNames(from);
    for (const std::string& name : names) {
        const std::optional<std::vector<char>> value = AttributeValue(from, name);
        if (value && AttributeValue(to, name) != value &&
            Uninterrupted([&] { return ::fsetxattr(to, name.c_str(), value->data(), value->size(), 0); }) !=
                0) {
            throw InOutError(InOutError::kAttributeNotKept, name);
        }
    }
    for (const std::string& name : AttributeNames(to)) {
        if (std::find(names.begin(), names.end(), name) == names.end() &&
            Uninterrupted([&] { return ::fremovexattr(to, name.c_str()); }) != 0) {
            throw InOutError(InOutError::kAttributeNotKept, name);
        }
    }
#endif
}

std::string GroupName(gid_t group) {
    std::vector<char> buffer(16384);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
        return found->gr_name;
    }
    return std::to_string(group);
}

}  // namespace

// Opened without waiting: a pipe would wait for a writer, a device for whatever it serves.
NativeFile NativeFile::OpenForReading(const std::string& path) {
    const int fd = Uninterrupted([&] { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (fd < 0) {
        throw InOutError(ErrorCodeForPath(errno, path));
    }
    NativeFile file(fd, path);
    struct stat info {};
    if (Uninterrupted([&] { return ::fstat(fd, &info); }) != 0) {
        ThrowLastError();
    }
    if (!S_ISREG(info.st_mode)) {
        throw InOutError(S_ISDIR(info.st_mode) ? InOutError::kIsAFolder : InOutError::kAccessDenied);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return file;
}

NativeFile NativeFile::OpenForConversion(const std::string& path) {
    return OpenForReading(path);
}

NativeFile NativeFile::CreateNew(const std::string& path, const NativeFile*) {
    if (path.size() >= PATH_MAX) {
        throw InOutError(InOutError::kTemporaryPathTooLong);
    }
    const int fd =
        Uninterrupted([&] { return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600); });
    if (fd < 0) {
        throw InOutError(ErrorCodeForPath(errno, path));
    }
    NativeFile file(fd, path);
    file.TryLock();
    return file;
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_handle(other.m_handle), m_path(std::move(other.m_path)), m_locked(other.m_locked) {
    other.m_handle = kClosed;
}

NativeFile::~NativeFile() {
    if (m_handle != kClosed) {
        ::close(Fd(m_handle));
    }
}

// A lock on the whole file that only conversions take. A file system without locks (a network
// share whose lock service is missing) says so with ENOLCK, or another error than "held".
NativeFile::Lock NativeFile::TryLock() {
    while (::flock(Fd(m_handle), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return Lock::kHeldElsewhere;
        }
        if (errno != EINTR) {
            return Lock::kNotSupported;
        }
    }
    m_locked = true;
    return Lock::kTaken;
}

std::size_t NativeFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(Fd(m_handle), buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            ThrowLastError();
        }
    }
}

void NativeFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(Fd(m_handle), data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowLastError();
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void NativeFile::Flush() {
    DiskWait::Around([this] {
        if (Uninterrupted([&] { return ::fsync(Fd(m_handle)); }) != 0) {
            ThrowLastError();
        }
    });
}

void NativeFile::FlushData() {
#ifdef __APPLE__
    const int result = Uninterrupted([&] { return ::fsync(Fd(m_handle)); });
#else
    const int result = Uninterrupted([&] { return ::fdatasync(Fd(m_handle)); });
#endif
    if (result != 0) {
        ThrowLastError();
    }
}

// A file system that cannot flush (or is read-only) keeps what it has as well as it can.
bool NativeFile::TryFlush() {
    return DiskWait::Around([this] {
        if (Uninterrupted([&] { return ::fsync(Fd(m_handle)); }) == 0 || errno == EINVAL ||
            errno == ENOTSUP || errno == EROFS) {
            return true;
        }
        if (errno == EBADF) {
            return false;
        }
        ThrowLastError();
    });
}

#ifdef __linux__
namespace {

// Whether a flush of the whole file system vouches for each file in it as the file's own flush
// would: only local disk file systems (a FUSE or network file system flushes nothing to its
// server for it), and only since Linux 5.8, which reports the files' write errors to it.
bool FlushesWholeFileSystem(int fd) {
    static const bool reportsErrors = [] {
        utsname system{};
        int major = 0;
        int minor = 0;
        return ::uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
               (major > 5 || (major == 5 && minor >= 8));
    }();
    struct statfs fileSystem {};
    if (!reportsErrors || Uninterrupted([&] { return ::fstatfs(fd, &fileSystem); }) != 0) {
        return false;
    }
    switch (fileSystem.f_type) {
        case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

}  // namespace
#endif

bool NativeFile::FlushFileSystem() {
#ifdef __linux__
    const int fd = Fd(m_handle);
    return FlushesWholeFileSystem(fd) &&
           DiskWait::Around([fd] { return Uninterrupted([&] { return ::syncfs(fd); }) == 0; });
#else
    return false;
#endif
}

FileSnapshot NativeFile::Snapshot() const {
    struct stat info {};
    if (Uninterrupted([&] { return ::fstat(Fd(m_handle), &info); }) != 0) {
        ThrowLastError();
    }
#ifdef __APPLE__
    const timespec modified = info.st_mtimespec;
    const timespec changed = info.st_ctimespec;
#else
    const timespec modified = info.st_mtim;
    const timespec changed = info.st_ctim;
#endif
    constexpr std::int64_t kNano = 1000000000;
    return {{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)},
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(modified.tv_sec) * kNano + modified.tv_nsec,
            static_cast<std::int64_t>(changed.tv_sec) * kNano + changed.tv_nsec};
}

void NativeFile::CopyContentTo(NativeFile& to) const {
    std::vector<char> buffer(1 << 20);
    for (off_t at = 0;;) {
        const ssize_t n =
            Uninterrupted([&] { return ::pread(Fd(m_handle), buffer.data(), buffer.size(), at); });
        if (n < 0 && errno != EINTR) {
            ThrowLastError();
        }
        if (n == 0) {
            return;
        }
        if (n > 0) {
            to.Write(buffer.data(), static_cast<std::size_t>(n));
            at += n;
        }
    }
}

// Owner and group first (changing them clears the set-user-ID and set-group-ID bits), then the
// extended attributes, then the mode. A file system that keeps no modes leaves the new file
// readable by its owner only, which gives nobody anything.
void NativeFile::CopyAccessTo(NativeFile& to) const {
    struct stat original {};
    struct stat created {};
    if (Uninterrupted([&] { return ::fstat(Fd(m_handle), &original); }) != 0 ||
        Uninterrupted([&] { return ::fstat(Fd(to.m_handle), &created); }) != 0) {
        ThrowLastError();
    }
    mode_t mode = original.st_mode & 07777;
    if (original.st_uid != created.st_uid) {
        // Another user's file would become the converting user's, who could then give anyone
        // access to it.
        if (Uninterrupted([&] { return ::fchown(Fd(to.m_handle), original.st_uid, original.st_gid); }) != 0) {
            throw InOutError(InOutError::kOwnerNotKept);
        }
    } else if (original.st_gid != created.st_gid &&
               Uninterrupted(
                   [&] { return ::fchown(Fd(to.m_handle), static_cast<uid_t>(-1), original.st_gid); }) != 0) {
        // A group its owner is not in: the new file's group (the folder's, or the user's own)
        // would gain the file's group access, or the file's group lose it.
        throw InOutError(InOutError::kGroupNotKept, GroupName(original.st_gid));
    }
    CopyExtendedAttributes(Fd(m_handle), Fd(to.m_handle));
    [[maybe_unused]] const int ignored = Uninterrupted([&] { return ::fchmod(Fd(to.m_handle), mode); });
}

void NativeFile::RenameTo(const std::string& name) {
    if (Uninterrupted([&] { return ::rename(m_path.c_str(), name.c_str()); }) != 0) {
        throw InOutError(ErrorCodeForPath(errno, name));
    }
    m_path = name;
}

void NativeFile::RemoveAndClose() {
    struct stat named {};
    struct stat open {};
    if (Uninterrupted([&] { return ::lstat(m_path.c_str(), &named); }) == 0 &&
        Uninterrupted([&] { return ::fstat(Fd(m_handle), &open); }) == 0 && named.st_dev == open.st_dev &&
        named.st_ino == open.st_ino) {
        Uninterrupted([&] { return ::unlink(m_path.c_str()); });
    }
    ::close(Fd(m_handle));
    m_handle = kClosed;
}

void NativeFile::Close() {
    const int fd = Fd(m_handle);
    m_handle = kClosed;
    if (::close(fd) != 0 && errno != EINTR) {
        ThrowLastError();
    }
}

}  // namespace brelvo
