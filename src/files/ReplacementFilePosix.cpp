#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

#include "FilePath.h"
#include "InOutError.h"
#include "PlatformError.h"
#include "ReplacementFile.h"

namespace brelvo {

namespace {

// Hands finished parts of the output to the disk while the conversion goes on, so that little
// is left to wait for when the file is flushed at the end; waiting for the parts before the
// last few keeps the disk busy without piling up unwritten pages.
constexpr std::uint64_t kWriteBackChunk = 8 << 20;
constexpr std::uint64_t kWriteBackLag = 4 * kWriteBackChunk;

int Fd(const NativeFile& file) {
    return static_cast<int>(file.OsHandle());
}

// A leftover of a conversion of this file that was stopped: nobody else uses these names,
// and no conversion of the file is under way but ours. A folder of the name is the user's.
void RemoveLeftover(const std::string& name) {
    if (::unlink(name.c_str()) != 0 && errno == EISDIR) {
        throw InOutError(InOutError::kTemporaryNameTaken);
    }
}

NativeFile CreateTemporary(const std::string& name) {
    if (name.size() >= PATH_MAX) {
        throw InOutError(InOutError::kTemporaryPathTooLong);
    }
    try {
        return NativeFile::CreateNew(name);
    } catch (const InOutError& error) {
        // What could not be removed as a leftover (an immutable file, say) is not ours.
        if (error.code() == InOutError::kFileExists) {
            throw InOutError(InOutError::kTemporaryNameTaken);
        }
        throw;
    }
}

NativeFile CreateFresh(const std::string& temporary, const std::string& backupOnItsWay) {
    RemoveLeftover(temporary);
    RemoveLeftover(backupOnItsWay);
    return CreateTemporary(temporary);
}

void Sync(int fd) {
    if (::fsync(fd) != 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder and say so; their renames are as durable as they get.
    if (result != 0 && error != EINVAL && error != ENOTSUP) {
        throw InOutError(ErrorCodeFromSystem(error));
    }
}

#ifdef __linux__
std::vector<std::string> AttributeNames(int fd) {
    const ssize_t listed = ::flistxattr(fd, nullptr, 0);
    if (listed <= 0) {
        return {};
    }
    std::vector<char> list(static_cast<std::size_t>(listed));
    const ssize_t size = ::flistxattr(fd, list.data(), list.size());
    std::vector<std::string> names;
    // One NUL-terminated name after the other.
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(names.back().size()) + 1) {
        names.emplace_back(&list[static_cast<std::size_t>(at)]);
    }
    return names;
}
#endif

// Access lists, security labels and user attributes, each where the file system and the
// process's rights allow it. Those the new file got from its folder (a default access list)
// and the original lacks are taken away: nobody gains access the original did not give.
void CopyExtendedAttributes([[maybe_unused]] int from, [[maybe_unused]] int to) {
#ifdef __linux__
    const std::vector<std::string> names = AttributeNames(from);
    for (const std::string& name : names) {
        const ssize_t length = ::fgetxattr(from, name.c_str(), nullptr, 0);
        if (length < 0) {
            continue;
        }
        std::vector<char> value(static_cast<std::size_t>(length));
        if (::fgetxattr(from, name.c_str(), value.data(), value.size()) == length) {
            ::fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
        }
    }
    for (const std::string& name : AttributeNames(to)) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            ::fremovexattr(to, name.c_str());
        }
    }
#endif
}

// Owner and group where the process may set them, the extended attributes, then the mode,
// setuid and setgid bits included (changing the owner clears those). A file system that keeps
// no modes leaves the new file readable by its owner only, which loses nothing.
void CopyOwnerAndAttributes(int from, int to) {
    struct stat info {};
    if (::fstat(from, &info) != 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
    if (::fchown(to, info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(to, static_cast<uid_t>(-1), info.st_gid);
    }
    CopyExtendedAttributes(from, to);
    [[maybe_unused]] const int ignored = ::fchmod(to, info.st_mode & 07777);
}

bool NoHardLinks(int error) {
    return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path)
    : m_path(path),
      m_temporary(TemporaryName(path, "tmp")),
      m_backupOnItsWay(TemporaryName(path, "bak")),
      m_file(CreateFresh(m_temporary, m_backupOnItsWay)) {}

// Before the new content took the file's name the temporary name holds that content; after
// the swap it holds the original, which by then stands under the backup name too if one was
// wanted. Either way it goes, unless a swap back failed.
ReplacementFile::~ReplacementFile() {
    if (!m_temporaryKept) {
        ::unlink(m_temporary.c_str());
    }
    ::unlink(m_backupOnItsWay.c_str());
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    m_file.Write(data, size);
    m_written += size;
    if (m_written - m_writeBackStarted >= kWriteBackChunk) {
        StartWriteBack();
    }
}

void ReplacementFile::StartWriteBack() {
#ifdef __linux__
    ::sync_file_range(Fd(m_file), static_cast<off_t>(m_writeBackStarted),
                      static_cast<off_t>(m_written - m_writeBackStarted), SYNC_FILE_RANGE_WRITE);
    if (m_writeBackStarted > kWriteBackLag) {
        ::sync_file_range(Fd(m_file), 0, static_cast<off_t>(m_writeBackStarted - kWriteBackLag),
                          SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
    }
#endif
    m_writeBackStarted = m_written;
}

void ReplacementFile::Commit(NativeFile& original, const FileSnapshot& before, const std::string& backup) {
    CopyOwnerAndAttributes(Fd(original), Fd(m_file));
    Sync(Fd(m_file));
    // Another program that wrote to the file, or put another file in its place, while it was
    // read: replacing it now would lose that program's work.
    const auto now = FileSystem::Status(m_path, true);
    if (original.Snapshot() != before || now.error != 0 || now.id != before.id) {
        throw InOutError(InOutError::kFileChanged);
    }
    const std::string folder = FilePath::FolderOf(m_path);
    if (!backup.empty()) {
        MakeBackup(original, backup);
        SyncFolder(folder);
    }
    PutInPlace(original, before);
    SyncFolder(folder);
}

// The original under the backup name, replacing an earlier backup in one rename: a second
// name of it where the file system has hard links, else a copy on the disk.
void ReplacementFile::MakeBackup(NativeFile& original, const std::string& backup) {
    const auto entry = FileSystem::Status(m_path, false);
    const auto existing = FileSystem::Status(backup, false);
    if (existing.error == 0 && existing.id == entry.id) {
        return;  // a conversion stopped after making it
    }
    if (::linkat(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_backupOnItsWay.c_str(), 0) != 0) {
        if (!NoHardLinks(errno)) {
            throw InOutError(ErrorCodeForPath(errno, backup));
        }
        NativeFile copy = CreateTemporary(m_backupOnItsWay);
        std::vector<char> buffer(1 << 20);
        for (off_t at = 0;;) {
            const ssize_t n = ::pread(Fd(original), buffer.data(), buffer.size(), at);
            if (n < 0 && errno != EINTR) {
                throw InOutError(ErrorCodeFromSystem(errno));
            }
            if (n == 0) {
                break;
            }
            if (n > 0) {
                copy.Write(buffer.data(), static_cast<std::size_t>(n));
                at += n;
            }
        }
        CopyOwnerAndAttributes(Fd(original), Fd(copy));
        Sync(Fd(copy));
    }
    if (::rename(m_backupOnItsWay.c_str(), backup.c_str()) != 0) {
        throw InOutError(ErrorCodeForPath(errno, backup));
    }
}

// The new content takes the file's name in one step. Where the file system can swap two names,
// the original is looked at once more after the swap: a program that wrote to it in the moment
// before gets its file back, with its writes, and the conversion fails.
void ReplacementFile::PutInPlace([[maybe_unused]] NativeFile& original,
                                 [[maybe_unused]] const FileSnapshot& before) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) == 0) {
        // The swap itself changes the original's change time, not its size or modification time.
        const FileSnapshot after = original.Snapshot();
        if (after.size != before.size || after.modified != before.modified) {
            m_temporaryKept =
                ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) != 0;
            throw InOutError(InOutError::kFileChanged);
        }
        ::unlink(m_temporary.c_str());  // the original, before the folder is flushed
        return;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
        throw InOutError(ErrorCodeForPath(errno, m_path));
    }
#endif
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        throw InOutError(ErrorCodeForPath(errno, m_path));
    }
}

}  // namespace brelvo
