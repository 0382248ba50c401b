#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "InOutError.h"
#include "NativeFile.h"
#include "PlatformError.h"

namespace brelvo {

namespace {

int Fd(std::intptr_t handle) {
    return static_cast<int>(handle);
}

// Conversions of one file take turns through a lock on it. False when another conversion
// holds it; a file system without locks (some network shares) counts as free.
bool LockForConversion(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) {
            return errno != EWOULDBLOCK;
        }
    }
    return true;
}

}  // namespace

NativeFile NativeFile::OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw InOutError(ErrorCodeForPath(errno, path));
    }
    return NativeFile(fd);
}

NativeFile NativeFile::OpenForConversion(const std::string& path) {
    // A conversion that finished between the open and the lock has put new content under the
    // name: that content is the file now.
    for (int attempt = 0;; ++attempt) {
        NativeFile file = OpenForReading(path);
        if (!LockForConversion(Fd(file.m_handle))) {
            throw InOutError(InOutError::kConversionRunning);
        }
        struct stat named {};
        if (::stat(path.c_str(), &named) != 0) {
            throw InOutError(ErrorCodeForPath(errno, path));
        }
        const FileSystem::FileId id{static_cast<std::uint64_t>(named.st_dev),
                                    static_cast<std::uint64_t>(named.st_ino)};
        if (file.Snapshot().id == id) {
            return file;
        }
        if (attempt == 3) {
            throw InOutError(InOutError::kConversionRunning);
        }
    }
}

NativeFile NativeFile::CreateNew(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw InOutError(ErrorCodeForPath(errno, path));
    }
    LockForConversion(fd);
    return NativeFile(fd);
}

NativeFile::NativeFile(NativeFile&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = kClosed;
}

NativeFile::~NativeFile() {
    if (m_handle != kClosed) {
        ::close(Fd(m_handle));
    }
}

std::size_t NativeFile::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(Fd(m_handle), buffer, size);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR) {
            throw InOutError(ErrorCodeFromSystem(errno));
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
            throw InOutError(ErrorCodeFromSystem(errno));
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

FileSnapshot NativeFile::Snapshot() const {
    struct stat info {};
    if (::fstat(Fd(m_handle), &info) != 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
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

void NativeFile::Close() {
    const int fd = Fd(m_handle);
    m_handle = kClosed;
    if (::close(fd) != 0 && errno != EINTR) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
}

}  // namespace brelvo
