#include "SafeReplace.h"

#include "FilePath.h"
#include "InOutError.h"

namespace brelvo {

namespace {

// How often a file that another conversion replaced between our open and our lock is opened
// again: that conversion's content is the file now.
constexpr int kOpenAttempts = 4;

// A name this conversion made, removed on the way out when it still holds what it was made
// for: once renamed, or exchanged for an earlier backup, it does not.
class RemovedUnlessTaken {
public:
    RemovedUnlessTaken(std::string name, FileSystem::FileId id) : m_name(std::move(name)), m_id(id) {}
    ~RemovedUnlessTaken() { FileSystem::RemoveIfHolds(m_name, m_id); }
    RemovedUnlessTaken(const RemovedUnlessTaken&) = delete;
    RemovedUnlessTaken& operator=(const RemovedUnlessTaken&) = delete;

private:
    std::string m_name;
    FileSystem::FileId m_id;
};

}  // namespace

// The backup name's previous content, set aside while the original takes the name: a
// conversion that fails after that puts it back, one that succeeds lets it go.
class SafeReplace::BackupUndo {
public:
    // `aside` holds what the backup name held (nothing when `earlier` is empty); the backup name
    // holds `put`. With exchanged the two were swapped in one step, and are swapped back so.
    BackupUndo(std::string backup, std::string aside, std::optional<FileSystem::FileId> earlier,
               FileSystem::FileId put, bool exchanged)
        : m_backup(std::move(backup)),
          m_aside(std::move(aside)),
          m_earlier(earlier),
          m_put(put),
          m_exchanged(exchanged) {}
    BackupUndo(const BackupUndo&) = delete;
    BackupUndo& operator=(const BackupUndo&) = delete;

    ~BackupUndo() {
        if (m_done) {
            return;
        }
        try {
            if (!m_earlier) {
                FileSystem::RemoveIfHolds(m_backup, m_put);
            } else if (m_exchanged) {
                FileSystem::Exchange(m_backup, m_aside);
                FileSystem::RemoveIfHolds(m_aside, m_put);
            } else {
                FileSystem::Rename(m_aside, m_backup);
            }
        } catch (...) {
            // What cannot be put back stays beside the file, where the user finds it.
        }
    }

    // The new backup stays: what the name held before goes.
    void Done() {
        m_done = true;
        if (m_earlier) {
            FileSystem::RemoveIfHolds(m_aside, *m_earlier);
        }
    }

private:
    std::string m_backup;
    std::string m_aside;
    std::optional<FileSystem::FileId> m_earlier;
    FileSystem::FileId m_put;
    bool m_exchanged;
    bool m_done = false;
};

SafeReplace::SafeReplace(const ConversionTarget& target)
    : m_target(target),
      m_folder(FilePath::FolderOf(target.Path())),
      m_original(OpenOriginal()),
      // Taken once the leftovers are gone: removing a second name of the file changes it as far
      // as a look can tell.
      m_before(m_original.Snapshot()),
      m_new(target.Path(), "tmp", &m_original) {}

SafeReplace::~SafeReplace() = default;

// The file, held so that conversions of it take turns. A file system without locks (a network
// share without its lock service) lets two conversions meet: they never take each other's
// files, and the one that comes second to the name fails.
NativeFile SafeReplace::OpenOriginal() {
    const std::string& path = m_target.Path();
    for (int attempt = 1;; ++attempt) {
        NativeFile file = NativeFile::OpenForConversion(path);
        const NativeFile::Lock lock = file.TryLock();
        if (lock == NativeFile::Lock::kHeldElsewhere) {
            throw InOutError(ConversionHoldsTheFile() ? InOutError::kConversionRunning
                                                      : InOutError::kLockedByAnotherProgram);
        }
        m_entry = FileSystem::Status(path, false).id;
        if (FileSystem::Status(path, true).id == file.Id()) {
            m_locked = lock == NativeFile::Lock::kTaken;
            RemoveLeftovers(file.Id());
            return file;
        }
        if (attempt == kOpenAttempts) {
            throw InOutError(InOutError::kConversionRunning);
        }
    }
}

// What conversions of the file that were stopped left. Only under the lock: without it, a
// "leftover" may be another conversion's work in progress. Other users' files stay.
void SafeReplace::RemoveLeftovers(const FileSystem::FileId& held) {
    if (!m_locked) {
        return;
    }
    for (const std::string& name : FileSystem::NamesStartingWith(TemporaryFile::Prefix(m_target.Path()))) {
        FileSystem::RemoveIfAbandoned(name, held);
    }
}

// Whether the lock on the file is a conversion's: a conversion at work holds its new file too.
bool SafeReplace::ConversionHoldsTheFile() {
    for (const std::string& name : FileSystem::NamesStartingWith(TemporaryFile::Prefix(m_target.Path()))) {
        if (FileSystem::HeldByConversion(name)) {
            return true;
        }
    }
    return false;
}

// The file as it was read: the same entry under the name, the same content behind it. Another
// program that wrote to it, or saved another file under its name, would lose its work if the
// conversion went on.
void SafeReplace::RequireUnchanged() {
    const std::string& path = m_target.Path();
    if (!m_original.Snapshot().SameContent(m_before) || !FileSystem::Holds(path, m_entry) ||
        FileSystem::Status(path, true).id != m_before.id) {
        throw InOutError(InOutError::kFileChanged);
    }
}

// The order, and why:
// 1. The new content gets what the file grants and to whom, and reaches the disk: once it has
//    the file's name it must be the file, complete.
// 2. Nobody changed the file while it was read.
// 3. With a backup wanted, the original stands under the backup name, on the disk, before the
//    new content takes the file's name: at no instant is the previous content only under a
//    hidden name. An earlier backup is set aside, not lost, until the new content is in place.
// 4. The new content takes the file's name in one step. Where the file system can swap two
//    names, what the swap took out must be the very file read; if another program saved over
//    it at the last moment, everything is put back and the conversion fails. Elsewhere the
//    last look at the file comes right before the rename.
// 5. The folder goes to the disk with the new name, and the old content's extra name and the
//    earlier backup are gone from it.
void SafeReplace::Commit(bool changed, bool keepBackup) {
    // The last point where a stop leaves nothing to undo; past it the replace finishes.
    Interruption::ThrowIfRequested();
    if (!changed) {
        // Converting again gives the same bytes (a retry after a stop, the same file twice):
        // the file and its backup, perhaps the only copy of the original, stay as they are.
        if (keepBackup && FileSystem::Status(m_target.Backup(), false).error != 0) {
            if (const auto backup = PutOriginalUnderBackupName()) {
                backup->Done();
            }
            FileSystem::SyncFolder(m_folder);
        }
        m_result = m_entry;
        return;
    }
    m_original.CopyAccessTo(m_new.File());
    m_new.Flush();
    RequireUnchanged();
    std::unique_ptr<BackupUndo> backup;
    if (keepBackup) {
        backup = PutOriginalUnderBackupName();
        FileSystem::SyncFolder(m_folder);
    }
    TakeTheName();
    if (backup) {
        backup->Done();
    }
    FileSystem::SyncFolder(m_folder);
    m_result = m_new.Id();
}

// The original under the backup name in one step, replacing an earlier backup: first under a
// temporary name, as a second name of the entry read or, where the file system has no hard
// links, as a copy on the disk. A backup that a stopped conversion made already stays (and
// nothing is returned to undo).
std::unique_ptr<SafeReplace::BackupUndo> SafeReplace::PutOriginalUnderBackupName() {
    const std::string& backup = m_target.Backup();
    if (FileSystem::Holds(backup, m_entry)) {
        return nullptr;
    }
    const auto [onItsWay, put] = OriginalUnderHiddenName();
    const RemovedUnlessTaken onItsWayGoes(onItsWay, put);
    const FileSystem::FileStatus earlier = FileSystem::Status(backup, false);
    if (earlier.error != 0) {
        FileSystem::Rename(onItsWay, backup);
        return std::make_unique<BackupUndo>(backup, std::string(), std::nullopt, put, false);
    }
    // The backup name first: a file manager watching the folder sees the backup arrive last.
    if (FileSystem::Exchange(backup, onItsWay)) {
        return std::make_unique<BackupUndo>(backup, onItsWay, earlier.id, put, true);
    }
    const std::string aside = TemporaryFile::NewName(m_target.Path(), "old");
    FileSystem::Rename(backup, aside);
    auto undo = std::make_unique<BackupUndo>(backup, aside, earlier.id, put, false);
    FileSystem::Rename(onItsWay, backup);
    return undo;
}

// A second name of the original that nobody else knows: a hard link, or where the file system
// has none, a copy on the disk.
SafeReplace::HiddenName SafeReplace::OriginalUnderHiddenName() {
    const std::string name = TemporaryFile::NewName(m_target.Path(), "bak");
    if (FileSystem::Link(m_target.Path(), name)) {
        // The name may hold another program's file by now: that one is not the original.
        if (!FileSystem::Holds(name, m_entry)) {
            FileSystem::RemoveIfHolds(name, FileSystem::Status(name, false).id);
            throw InOutError(InOutError::kFileChanged);
        }
        return {name, m_entry};
    }
    TemporaryFile copy(m_target.Path(), "bak", &m_original);
    m_original.CopyContentTo(copy.File());
    m_original.CopyAccessTo(copy.File());
    copy.Keep();
    return {copy.Name(), copy.Id()};
}

void SafeReplace::PutBackupInPlace() {
    Interruption::ThrowIfRequested();
    const std::string& path = m_target.Path();
    const std::string& backup = m_target.Backup();
    const FileSystem::FileStatus saved = FileSystem::Status(backup, false);
    if (saved.error != 0 || !saved.regular) {
        throw InOutError(InOutError::kNoBackup, backup);
    }
    if (saved.id == m_entry) {
        // A second name of the file, as a stopped conversion leaves it: the file's own content.
        m_result = m_entry;
        return;
    }
    RequireUnchanged();
    if (FileSystem::Exchange(path, backup)) {
        if (!FileSystem::Holds(path, saved.id) || !FileSystem::Holds(backup, m_entry) ||
            !m_original.Snapshot().SameContent(m_before)) {
            FileSystem::Exchange(path, backup);
            throw InOutError(InOutError::kFileChanged);
        }
        FileSystem::SyncFolder(m_folder);
        m_result = saved.id;
        return;
    }
    NativeFile copied = NativeFile::OpenForReading(backup);
    if (copied.Id() != saved.id) {
        throw InOutError(InOutError::kFileChanged);
    }
    copied.CopyContentTo(m_new.File());
    copied.CopyAccessTo(m_new.File());
    // Windows renames no open file.
    copied.Close();
    m_new.Flush();
    // A stop from here on leaves the backup's content under both names at worst, never only
    // under a hidden one.
    const auto [aside, id] = OriginalUnderHiddenName();
    const RemovedUnlessTaken asideGoes(aside, id);
    TakeTheName();
    FileSystem::Rename(aside, backup);
    FileSystem::SyncFolder(m_folder);
    m_result = m_new.Id();
}

void SafeReplace::TakeTheName() {
    if (SwapAndLook()) {
        // The old content's extra name goes before the folder is flushed: after a power cut the
        // folder holds no leftover either.
        FileSystem::RemoveIfHolds(m_new.Name(), m_entry);
        return;
    }
    RequireUnchanged();
    // Windows replaces only a file nobody holds open.
    m_original.Close();
    m_new.TakeName(m_target.Path());
}

// The swap, where the file system has one: true once the new content has the file's name.
bool SafeReplace::SwapAndLook() {
    const std::string& path = m_target.Path();
    // The new file under its name: nobody else knows the name, yet the swap must not put
    // another file in place.
    if (!FileSystem::Holds(m_new.Name(), m_new.Id())) {
        throw InOutError(InOutError::kFileChanged);
    }
    // The file's name first: a file manager watching the folder sees the new content arrive
    // last, not leave.
    if (!FileSystem::Exchange(path, m_new.Name())) {
        return false;
    }
    const bool newInPlace = FileSystem::Holds(path, m_new.Id());
    const bool originalOut =
        FileSystem::Holds(m_new.Name(), m_entry) && m_original.Snapshot().SameContent(m_before);
    if (!newInPlace || !originalOut) {
        // Another program saved under the name at the last moment: its file goes back.
        FileSystem::Exchange(path, m_new.Name());
        throw InOutError(InOutError::kFileChanged);
    }
    return true;
}

}  // namespace brelvo
