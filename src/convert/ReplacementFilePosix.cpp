#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#ifdef __linux__
#include <sys/xattr.h>
#endif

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
    return static_cast<int>(file.Handle());
}

NativeFile CreateFresh(const std::string& temporary, const std::string& backupOnItsWay) {
    // Leftovers of a conversion of this file that was killed: nobody else uses these names.
    ::unlink(temporary.c_str());
    ::unlink(backupOnItsWay.c_str());
    return NativeFile::CreateNew(temporary);
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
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

// Owner and group where the process may set them; then the mode, setuid and setgid bits
// included (changing the owner clears those). A file system that keeps no modes leaves the
// new file readable by its owner only, which loses nothing.
void CopyOwnerAndMode(int from, int to) {
    struct stat info {};
    if (::fstat(from, &info) != 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
    if (::fchown(to, info.st_uid, info.st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(to, static_cast<uid_t>(-1), info.st_gid);
    }
    [[maybe_unused]] const int ignored = ::fchmod(to, info.st_mode & 07777);
}

// Access lists, security labels and user attributes, each where the file system and the
// process's rights allow it.
void CopyExtendedAttributes([[maybe_unused]] int from, [[maybe_unused]] int to) {
#ifdef __linux__
    const ssize_t listed = ::flistxattr(from, nullptr, 0);
    if (listed <= 0) {
        return;
    }
    std::vector<char> names(static_cast<std::size_t>(listed));
    const ssize_t size = ::flistxattr(from, names.data(), names.size());
    for (ssize_t at = 0; at < size;) {
        const char* name = names.data() + at;
        at += static_cast<ssize_t>(std::char_traits<char>::length(name)) + 1;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0) {
            continue;
        }
        std::vector<char> value(static_cast<std::size_t>(length));
        if (::fgetxattr(from, name, value.data(), value.size()) == length) {
            ::fsetxattr(to, name, value.data(), value.size(), 0);
        }
    }
#endif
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

ReplacementFile::~ReplacementFile() {
    if (!m_committed) {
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
    CopyOwnerAndMode(Fd(original), Fd(m_file));
    CopyExtendedAttributes(Fd(original), Fd(m_file));
    if (::fsync(Fd(m_file)) != 0) {
        throw InOutError(ErrorCodeFromSystem(errno));
    }
    m_file.Close();

    // Another program that wrote to the file, or put another file in its place, while it was
    // read: replacing it now would lose that program's work.
    const auto now = FileSystem::Status(m_path, true);
    if (original.Snapshot() != before || now.error != 0 || now.id != before.id) {
        throw InOutError(InOutError::kFileChanged);
    }
    // A second name for the original: it becomes the backup once the new content stands
    // under the file's own name, which keeps the original until then.
    bool linked = false;
    if (!backup.empty()) {
        linked = ::linkat(AT_FDCWD, m_path.c_str(), AT_FDCWD, m_backupOnItsWay.c_str(), 0) == 0;
        if (!linked && !NoHardLinks(errno)) {
            throw InOutError(ErrorCodeForPath(errno, backup));
        }
    }
    if (!ExchangeIn(original, before, backup, linked)) {
        RenameIn(backup, linked);
    }
    m_committed = true;
    SyncFolder(FolderOf(m_path));
}

// Swaps the new content and the original in one step where the file system can, then looks
// at the original once more: a program that wrote to it in the moment before the swap gets
// its file back, with its writes, and the conversion fails.
bool ReplacementFile::ExchangeIn(NativeFile& original, const FileSnapshot& before, const std::string& backup,
                                 bool linked) {
#if defined(__linux__) && defined(RENAME_EXCHANGE)
    if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP) {
            return false;
        }
        throw InOutError(ErrorCodeForPath(errno, m_path));
    }
    // The swap itself changes the original's change time, not its size or modification time.
    const FileSnapshot after = original.Snapshot();
    if (after.size != before.size || after.modified != before.modified) {
        ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE);
        throw InOutError(InOutError::kFileChanged);
    }
    // The temporary name holds the original now; should anything below fail, it stays there.
    m_committed = true;
    const char* kept = linked ? m_backupOnItsWay.c_str() : m_temporary.c_str();
    if (!backup.empty() && ::rename(kept, backup.c_str()) != 0) {
        throw InOutError(ErrorCodeForPath(errno, backup));
    }
    ::unlink(m_temporary.c_str());
    return true;
#else
    (void)original, (void)before, (void)backup, (void)linked;
    return false;
#endif
}

void ReplacementFile::RenameIn(const std::string& backup, bool linked) {
    bool renamedToBackup = false;
    if (!backup.empty()) {
        if (linked) {
            if (::rename(m_backupOnItsWay.c_str(), backup.c_str()) != 0) {
                throw InOutError(ErrorCodeForPath(errno, backup));
            }
        } else {
            // No hard links here (FAT, some network shares): two renames. Between them the
            // original stands under the backup name and the new content, already on the disk,
            // under its temporary name.
            if (::rename(m_path.c_str(), backup.c_str()) != 0) {
                throw InOutError(ErrorCodeForPath(errno, backup));
            }
            renamedToBackup = true;
        }
    }
    if (::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        const int error = errno;
        if (renamedToBackup) {
            ::rename(backup.c_str(), m_path.c_str());
        }
        throw InOutError(ErrorCodeForPath(error, m_path));
    }
}

}  // namespace brelvo
