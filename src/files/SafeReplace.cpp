#include "SafeReplace.h"

#include <algorithm>
#include <map>
#include <vector>

#include "FilePath.h"
#include "InOutError.h"

namespace brelvo {

namespace {

// How often a file that another conversion replaced between our open and our lock is opened
// again: that conversion's content is the file now.
constexpr int kOpenAttempts = 4;

// A name this conversion made, removed on the way out when it still holds what it was made
// for: once renamed, or exchanged for an earlier backup, it does not. A name of content that
// must not be lost goes only while that content stands under `path` too (`content` there).
class RemovedUnlessTaken {
public:
    RemovedUnlessTaken(std::string name, FileSystem::FileId id) : m_name(std::move(name)), m_id(id) {}
    RemovedUnlessTaken(std::string name, FileSystem::FileId id, std::string path, FileSystem::FileId content)
        : m_name(std::move(name)), m_id(id), m_path(std::move(path)), m_content(content) {}
    ~RemovedUnlessTaken() {
        if (m_path.empty() || FileSystem::Holds(m_path, m_content)) {
            FileSystem::RemoveIfHolds(m_name, m_id);
        }
    }
    RemovedUnlessTaken(const RemovedUnlessTaken&) = delete;
    RemovedUnlessTaken& operator=(const RemovedUnlessTaken&) = delete;

private:
    std::string m_name;
    FileSystem::FileId m_id;
    std::string m_path;
    FileSystem::FileId m_content;
};

// Whether two names hold the same bytes; false where either cannot be read.
bool SameBytes(const std::string& a, const std::string& b) {
    try {
        NativeFile first = NativeFile::OpenForReading(a);
        NativeFile second = NativeFile::OpenForReading(b);
        if (first.Snapshot().size != second.Snapshot().size) {
            return false;
        }
        std::vector<char> one(1 << 16);
        std::vector<char> two(one.size());
        for (;;) {
            const std::size_t n = first.Read(one.data(), one.size());
            std::size_t m = 0;
            while (m < n) {
                const std::size_t got = second.Read(two.data() + m, n - m);
                if (got == 0) {
                    return false;
                }
                m += got;
            }
            if (n == 0) {
                return second.Read(two.data(), 1) == 0;
            }
            if (!std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(n), two.begin())) {
                return false;
            }
        }
    } catch (const InOutError&) {
        return false;
    }
}

}  // namespace

// The backup name's previous content, set aside while the original takes the name: a
// conversion that fails after that puts it back, one that succeeds lets it go.
class SafeReplace::BackupUndo {
public:
    // The backup name holds `put`, the original's second name or copy, made by this conversion
    // (or by a stopped one: then there is nothing to undo). `aside` holds what the backup name
    // held (nothing when `earlier` is empty); with exchanged the two were swapped in one step.
    BackupUndo(const ConversionTarget& target, FileSystem::FileId original, FileSystem::FileId put,
               bool madeHere, std::string aside = {}, std::optional<FileSystem::FileId> earlier = {},
               bool exchanged = false)
        : m_target(target),
          m_original(original),
          m_put(put),
          m_madeHere(madeHere),
          m_aside(std::move(aside)),
          m_earlier(earlier),
          m_exchanged(exchanged) {}
    BackupUndo(const BackupUndo&) = delete;
    BackupUndo& operator=(const BackupUndo&) = delete;

    // Only while the original stands under the file's name may the backup name give it up:
    // otherwise the backup name may be its only name (another conversion took the file's name
    // meanwhile and vouched for this backup, or another program saved over the file), and it
    // stays, as after a conversion that kept its backup.
    ~BackupUndo() {
        if (m_done || !m_madeHere) {
            return;
        }
        try {
            const std::string& backup = m_target.Backup();
            if (!FileSystem::Holds(backup, m_put)) {
                return;  // another program's file now: it stays, and an earlier backup aside too
            }
            if (!FileSystem::Holds(m_target.Path(), m_original)) {
                Done();
            } else if (!m_earlier) {
                FileSystem::RemoveIfHolds(backup, m_put);
            } else if (m_exchanged) {
                FileSystem::Exchange(backup, m_aside);
                FileSystem::RemoveIfHolds(m_aside, m_put);
            } else if (FileSystem::Holds(m_aside, *m_earlier)) {
                FileSystem::Rename(m_aside, backup);
            }
        } catch (...) {
            // What cannot be put back stays beside the file, where the user finds it.
        }
    }

    // What the backup name holds once the original has taken it.
    const FileSystem::FileId& Put() const { return m_put; }

    // The new backup stays: what the name held before goes.
    void Done() {
        m_done = true;
        if (m_earlier) {
            FileSystem::RemoveIfHolds(m_aside, *m_earlier);
        }
    }

private:
    const ConversionTarget& m_target;
    FileSystem::FileId m_original;
    FileSystem::FileId m_put;
    bool m_madeHere;
    std::string m_aside;
    std::optional<FileSystem::FileId> m_earlier;
    bool m_exchanged;
    bool m_done = false;
};

SafeReplace::SafeReplace(const ConversionTarget& target, LeftoverNames* leftovers)
    : SafeReplace(target, Hold(target, leftovers)) {}

SafeReplace::SafeReplace(const ConversionTarget& target, Held held)
    : m_target(target),
      m_folder(FilePath::FolderOf(m_target.Path())),
      m_entry(held.entry),
      m_restoreFinished(held.restoreFinished),
      m_original(std::move(held.file)),
      // Taken once the leftovers are gone: removing a second name of the file changes it as far
      // as a look can tell.
      m_before(m_original.Snapshot()),
      m_new(m_target.Path(), "tmp", &m_original) {}

SafeReplace::~SafeReplace() = default;

// The file, held so that conversions of it take turns. A file system without locks (a network
// share without its lock service) lets two conversions meet: they never take each other's
// files, and the one that comes second to the name fails.
SafeReplace::Held SafeReplace::Hold(const ConversionTarget& target, LeftoverNames* leftovers) {
    const std::string& path = target.Path();
    for (int attempt = 1;; ++attempt) {
        NativeFile file = NativeFile::OpenForConversion(path);
        const NativeFile::Lock lock = file.TryLock();
        if (lock == NativeFile::Lock::kHeldElsewhere) {
            throw InOutError(HeldByAConversion(target) ? InOutError::kConversionRunning
                                                       : InOutError::kLockedByAnotherProgram);
        }
        const FileSystem::FileId entry = FileSystem::Status(path, false).id;
        const FileSystem::FileId contents = file.Id();
        if ((entry == contents ? entry : FileSystem::Status(path, true).id) == contents) {
            const bool locked = lock == NativeFile::Lock::kTaken;
            // Only under the lock: without it, a "leftover" may be another conversion's work in
            // progress.
            LeftoverNames listed;
            const bool finished =
                locked &&
                CleanUpAfterStoppedOnes(target, leftovers != nullptr ? *leftovers : listed, entry, contents);
            return {std::move(file), entry, locked, finished};
        }
        if (attempt == kOpenAttempts) {
            throw InOutError(InOutError::kConversionRunning);
        }
    }
}

// Whether the lock on the file is a conversion's: a conversion at work holds its new file too.
bool SafeReplace::HeldByAConversion(const ConversionTarget& target) {
    for (const std::string& name : LeftoverNames().Beside(target.Path())) {
        if (!TemporaryFile::KindOf(target.Path(), name).empty() && FileSystem::HeldByConversion(name)) {
            return true;
        }
    }
    return false;
}

// What conversions and restores of the file that were stopped left: names of exactly the shape
// this program gives, made by this user, that no conversion holds. Each kind holds what its
// name says, and goes only where that is somewhere else too:
// - "tmp": new content being written (made again by converting), or what a swap took out of the
//   file's place (the original, kept under the backup name when one was wanted);
// - "bak": the original on its way to the backup name (a second name or copy of the file), or
//   the earlier backup the original replaced;
// - "old": the earlier backup set aside while the original takes the backup name: put back
//   where the name is free, else replaced as the stopped conversion meant to;
// - "rst": what a restore replaced, on its way to the backup name: the restore is finished.
// True when a stopped restore was finished.
bool SafeReplace::CleanUpAfterStoppedOnes(const ConversionTarget& target, LeftoverNames& leftovers,
                                          const FileSystem::FileId& entry,
                                          const FileSystem::FileId& contents) {
    bool finished = false;
    for (const std::string& left : leftovers.Beside(target.Path())) {
        const std::string_view kind = TemporaryFile::KindOf(target.Path(), left);
        const FileSystem::FileStatus status = FileSystem::Status(left, false);
        if (kind.empty() || status.error != 0 || status.folder || !FileSystem::OwnedByUser(left)) {
            continue;
        }
        const bool ours = status.id == entry || status.id == contents;
        if (!ours && status.regular && FileSystem::HeldByConversion(left)) {
            continue;
        }
        if (kind == "rst") {
            finished = FinishStoppedRestore(target, left, status, entry, contents) || finished;
        } else if (kind == "old" && !ours) {
            if (!FileSystem::RenameIfFree(left, target.Backup())) {
                FileSystem::RemoveIfHolds(left, status.id);
            }
        } else {
            FileSystem::RemoveIfHolds(left, status.id);
        }
    }
    return finished;
}

// A restore stopped between the backup's content taking the file's name and the replaced content
// taking the backup's: the file and its backup hold the same, and `left` what was replaced.
bool SafeReplace::FinishStoppedRestore(const ConversionTarget& target, const std::string& left,
                                       const FileSystem::FileStatus& status, const FileSystem::FileId& entry,
                                       const FileSystem::FileId& contents) {
    const std::string& path = target.Path();
    const std::string& backup = target.Backup();
    // Stopped earlier: a second name, or a copy, of what the file's name holds still.
    if (status.id == entry || status.id == contents || (status.regular && SameBytes(left, path))) {
        FileSystem::RemoveIfHolds(left, status.id);
        return false;
    }
    const FileSystem::FileStatus saved = FileSystem::Status(backup, false);
    const bool backupInPlace =
        saved.error == 0 && (saved.id == entry || (saved.regular && SameBytes(backup, path)));
    if (!backupInPlace) {
        // The only copy of what the restore replaced: it stays, and the user is told where.
        throw InOutError(InOutError::kUnfinishedRestore, left);
    }
    FileSystem::Rename(left, backup);
    FileSystem::SyncFolder(FilePath::FolderOf(path));
    return true;
}

// The file as it was read: the same entry under the name, the same content behind it. Another
// program that wrote to it, or saved another file under its name, would lose its work if the
// conversion went on.
void SafeReplace::RequireUnchanged() {
    const std::string& path = m_target.Path();
    // Where the name holds the file itself, not a link to it, the entry tells all.
    const bool throughLink = m_entry != m_before.id;
    if (!m_original.Snapshot().SameContent(m_before) || !FileSystem::Holds(path, m_entry) ||
        (throughLink && FileSystem::Status(path, true).id != m_before.id)) {
        throw InOutError(InOutError::kFileChanged);
    }
}

void SafeReplace::Commit(bool changed, bool keepBackup) {
    // The last point where a stop leaves nothing to undo; past it the replace finishes.
    Interruption::ThrowIfRequested();
    if (const auto failure = CommitTogether({{this, changed, keepBackup}})) {
        std::rethrow_exception(failure->error);
    }
}

// The order, and why (each step made for every file before the next):
// 1. The new content gets what the file grants and to whom.
// 2. It reaches the disk, with the files read: once it has the file's name it must be the file,
//    complete. One flush of a file system does it for all the files on it, where it can.
// 3. Nobody changed the file while it was read. With a backup wanted, the original stands under
//    the backup name, and then
// 4. on the disk, before the new content takes the file's name: at no instant is the previous
//    content only under a hidden name. An earlier backup is set aside, not lost, until the new
//    content is in place.
// 5. The new content takes the file's name in one step. Where the file system can swap two
//    names, what the swap took out must be the very file read; if another program saved over it
//    at the last moment, everything is put back and the conversion fails. Elsewhere the last
//    look at the file comes right before the rename.
// 6. The folder goes to the disk with the new name, and the old content's extra name and the
//    earlier backup are gone from it.
// A file converted again to the same bytes (a retry after a stop, the same file twice) stays as
// it is, with its backup, perhaps the only copy of the original; it is put on the disk in step
// 2 or 3, and its folder in 6.
std::optional<SafeReplace::Failure> SafeReplace::CommitTogether(const std::vector<Pending>& pending) {
    std::optional<Failure> failure;
    std::size_t live = pending.size();
    // A step for each file still going; a failure ends the commit of that file and those after.
    const auto each = [&](auto step) {
        for (std::size_t i = 0; i < live; ++i) {
            try {
                step(*pending[i].replace, pending[i]);
            } catch (...) {
                failure = Failure{i, std::current_exception()};
                live = i;
            }
        }
    };
    // A step for each folder of the files still going (those `which` picks), failing the first file
    // in it.
    const auto eachFolder = [&](auto which) {
        std::vector<std::string> done;
        each([&](SafeReplace& replace, const Pending&) {
            if (which(replace) && std::find(done.begin(), done.end(), replace.m_folder) == done.end()) {
                FileSystem::SyncFolder(replace.m_folder);
                done.push_back(replace.m_folder);
            }
        });
    };
    each([](SafeReplace& replace, const Pending& p) { replace.Ready(p.changed, p.keepBackup); });
    try {
        FlushTogether(pending, live);
    } catch (...) {
        failure = Failure{0, std::current_exception()};
        live = 0;
    }
    each([](SafeReplace& replace, const Pending&) { replace.FlushNew(); });
    each([](SafeReplace& replace, const Pending&) { replace.PlaceBackup(); });
    eachFolder([](const SafeReplace& replace) { return replace.m_backup != nullptr; });
    each([](SafeReplace& replace, const Pending&) { replace.TakePlace(); });
    eachFolder([](const SafeReplace&) { return true; });
    return failure;
}

// Where a file system holds several of the new files and can be flushed as a whole (Linux), one
// flush puts them all on the disk, and the files read with them; each file's own flush does it
// elsewhere (FlushNew).
void SafeReplace::FlushTogether(const std::vector<Pending>& pending, std::size_t live) {
    std::map<std::uint64_t, std::vector<SafeReplace*>> byDevice;
    for (std::size_t i = 0; i < live; ++i) {
        byDevice[pending[i].replace->m_new.Id().device].push_back(pending[i].replace);
    }
    for (const auto& [device, replaces] : byDevice) {
        if (replaces.size() < 2 || !replaces.front()->m_new.File().FlushFileSystem()) {
            continue;
        }
        for (SafeReplace* replace : replaces) {
            replace->m_newOnDisk = true;
            // A file read through a symbolic link may lie on another file system.
            replace->m_originalOnDisk = replace->m_before.id.device == device;
        }
    }
}

void SafeReplace::Ready(bool changed, bool keepBackup) {
    m_changed = changed;
    m_keepBackup = keepBackup;
    if (changed) {
        m_original.CopyAccessTo(m_new.File());
        m_new.FinishFlushes();
    }
}

void SafeReplace::FlushNew() {
    if (m_changed && !m_newOnDisk) {
        m_new.Flush();
        m_newOnDisk = true;
    }
}

void SafeReplace::PlaceBackup() {
    if (!m_changed) {
        KeepTheFile();
        return;
    }
    RequireUnchanged();
    if (m_keepBackup) {
        m_backup = PutOriginalUnderBackupName();
    }
}

void SafeReplace::TakePlace() {
    if (!m_changed) {
        return;
    }
    TakeTheName(m_backup.get());
    if (m_backup) {
        m_backup->Done();
    }
    m_result = m_new.Id();
}

// The file stays, once it is known to be on the disk (a file copied in just before may not be
// yet); a wanted backup is made where there is none, or where the backup name holds the file
// itself (a second name would change with the file): a copy, on the disk before it takes the
// name.
void SafeReplace::KeepTheFile() {
    const bool onTheDisk = m_originalOnDisk || m_original.TryFlush();
    const std::string& backup = m_target.Backup();
    const FileSystem::FileStatus earlier = FileSystem::Status(backup, false);
    std::optional<HiddenName> copy;
    std::optional<RemovedUnlessTaken> copyGoes;
    if (m_keepBackup && (earlier.error != 0 || earlier.id == m_entry)) {
        RequireUnchanged();
        copy = OriginalUnderHiddenName("bak", false);
        copyGoes.emplace(copy->name, copy->id);
    }
    if (onTheDisk) {
        // Windows replaces no name of a file held open, a second name of it neither.
        m_original.Close();
        m_new.Discard();
        m_result = m_entry;
    } else {
        // Where the file cannot be put on the disk (a read-only file on Windows), the same
        // content, written anew and on the disk, takes its place.
        m_original.CopyAccessTo(m_new.File());
        m_new.Flush();
        RequireUnchanged();
        TakeTheName(nullptr);
        m_result = m_new.Id();
    }
    if (copy && (earlier.error != 0 ? !FileSystem::RenameIfFree(copy->name, backup)
                                    : !FileSystem::Holds(backup, m_entry))) {
        throw InOutError(InOutError::kFileChanged);  // another program's file under the backup name
    }
    if (copy && earlier.error == 0) {
        FileSystem::Rename(copy->name, backup);
    }
}

// The original under the backup name in one step, replacing an earlier backup: first under a
// temporary name, as a second name of the entry read or, where that cannot be vouched for, as a
// copy on the disk. A backup that a stopped conversion made already stays.
std::unique_ptr<SafeReplace::BackupUndo> SafeReplace::PutOriginalUnderBackupName() {
    const std::string& backup = m_target.Backup();
    // A second name vouches for the original only once its content is on the disk.
    const bool linkable = m_originalOnDisk || m_original.TryFlush();
    if (linkable && FileSystem::Holds(backup, m_entry)) {
        return std::make_unique<BackupUndo>(m_target, m_entry, m_entry, false);
    }
    const auto [onItsWay, put] = OriginalUnderHiddenName("bak", linkable);
    const RemovedUnlessTaken onItsWayGoes(onItsWay, put);
    const FileSystem::FileStatus earlier = FileSystem::Status(backup, false);
    if (earlier.error != 0) {
        if (!FileSystem::RenameIfFree(onItsWay, backup)) {
            throw InOutError(InOutError::kFileChanged);  // another program's file under the backup name
        }
        return std::make_unique<BackupUndo>(m_target, m_entry, put, true);
    }
    // The backup name first: a file manager watching the folder sees the backup arrive last.
    if (FileSystem::Exchange(backup, onItsWay)) {
        return std::make_unique<BackupUndo>(m_target, m_entry, put, true, onItsWay, earlier.id, true);
    }
    const std::string aside = TemporaryFile::NewName(m_target.Path(), "old");
    FileSystem::Rename(backup, aside);
    auto undo = std::make_unique<BackupUndo>(m_target, m_entry, put, true, aside, earlier.id, false);
    FileSystem::Rename(onItsWay, backup);
    return undo;
}

// A second name of the original that nobody else knows: a hard link, or where the file system
// has none or cannot show that the link is the original (sshfs numbers a second name anew), a
// copy on the disk.
SafeReplace::HiddenName SafeReplace::OriginalUnderHiddenName(std::string_view kind, bool linkable) {
    const std::string name = TemporaryFile::NewName(m_target.Path(), kind);
    if (linkable && FileSystem::Link(m_target.Path(), name)) {
        if (FileSystem::Holds(name, m_entry)) {
            return {name, m_entry};
        }
        FileSystem::RemoveIfHolds(name, FileSystem::Status(name, false).id);
    }
    TemporaryFile copy(m_target.Path(), kind, &m_original);
    m_original.CopyContentTo(copy.File());
    m_original.CopyAccessTo(copy.File());
    copy.Keep();
    return {copy.Name(), copy.Id()};
}

void SafeReplace::TakeTheName(const BackupUndo* backup) {
    if (SwapAndLook(backup)) {
        return;
    }
    RequireUnchanged();
    // Windows replaces only a file nobody holds open.
    m_original.Close();
    m_new.TakeName(m_target.Path());
}

// The swap, where the file system has one: true once the new content has the file's name.
bool SafeReplace::SwapAndLook(const BackupUndo* backup) {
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
    if (newInPlace && !originalOut) {
        // Another program saved under the name, or wrote to the file, right before the swap:
        // what the swap took out goes back.
        FileSystem::Exchange(path, m_new.Name());
        throw InOutError(InOutError::kFileChanged);
    }
    SetAsideSwappedOut(backup, newInPlace);
    if (!newInPlace) {
        // Another program saved under the name right after the swap: its file stays, as after
        // any save that follows a conversion, and the file is not the converted one.
        throw InOutError(InOutError::kFileChanged);
    }
    return true;
}

// What the swap took out of the file's place, the original, goes: where a backup is wanted,
// once the backup name holds it (another conversion that met this one without locks may have
// moved it meanwhile, and then the original takes the name back); where another program's save
// took the file's name, it stays under the backup name when that is free.
void SafeReplace::SetAsideSwappedOut(const BackupUndo* backup, bool newInPlace) {
    const std::string& swappedOut = m_new.Name();
    if (!FileSystem::Holds(swappedOut, m_entry)) {
        return;
    }
    if (backup != nullptr && !FileSystem::Holds(m_target.Backup(), backup->Put())) {
        FileSystem::Rename(swappedOut, m_target.Backup());
        return;
    }
    if (backup == nullptr && !newInPlace && FileSystem::RenameIfFree(swappedOut, m_target.Backup())) {
        return;
    }
    // Before the folder is flushed: after a power cut the folder holds no leftover either.
    FileSystem::RemoveIfHolds(swappedOut, m_entry);
}

void SafeReplace::PutBackupInPlace() {
    Interruption::ThrowIfRequested();
    const std::string& path = m_target.Path();
    if (m_restoreFinished) {
        // A restore of the file was stopped, and opening the file finished it.
        m_result = FileSystem::Status(path, false).id;
        return;
    }
    const FileSystem::FileStatus saved = FileSystem::Status(m_target.Backup(), false);
    // A conversion through a symbolic link keeps the link itself as the backup.
    if (saved.error != 0 || !(saved.regular || saved.symbolicLink)) {
        throw InOutError(InOutError::kNoBackup, m_target.Backup());
    }
    if (saved.id == m_entry) {
        // A second name of the file, as a stopped conversion leaves it: the file's own content.
        m_result = m_entry;
        return;
    }
    RequireUnchanged();
    if (!SwapWithBackup(saved)) {
        PutCopyOfBackupInPlace(saved);
    }
}

// Both on the disk, then the file and its backup swapped in one step, where the file system can.
bool SafeReplace::SwapWithBackup(const FileSystem::FileStatus& saved) {
    const std::string& path = m_target.Path();
    const std::string& backup = m_target.Backup();
    if (saved.regular) {
        NativeFile held = NativeFile::OpenForReading(backup);
        if (held.Id() != saved.id) {
            throw InOutError(InOutError::kFileChanged);
        }
        held.TryFlush();
    }
    m_originalOnDisk = m_original.TryFlush();
    if (!FileSystem::Exchange(path, backup)) {
        return false;
    }
    const bool backupInPlace = FileSystem::Holds(path, saved.id);
    const bool fileOut = FileSystem::Holds(backup, m_entry) && m_original.Snapshot().SameContent(m_before);
    if (backupInPlace && !fileOut) {
        // Another program changed the file, or saved under the backup name, right before the
        // swap: both go back.
        FileSystem::Exchange(path, backup);
        throw InOutError(InOutError::kFileChanged);
    }
    m_new.Discard();
    FileSystem::SyncFolder(m_folder);
    if (!backupInPlace) {
        // Another program saved under the file's name right after the swap: its file stays, and
        // what it replaced is the backup, as after a restore followed by that save.
        throw InOutError(InOutError::kFileChanged);
    }
    m_result = saved.id;
    return true;
}

// Where names cannot be swapped: the backup's content (a flushed copy, or a second name of a
// symbolic link) takes the file's name, then the file's content, under a name that says what
// it is on its way to ("rst"), the backup's. A restore stopped between the two is finished by the
// next look at the file.
void SafeReplace::PutCopyOfBackupInPlace(const FileSystem::FileStatus& saved) {
    const std::string& path = m_target.Path();
    const std::string& backup = m_target.Backup();
    std::string incoming = m_new.Name();
    std::optional<RemovedUnlessTaken> incomingGoes;
    if (saved.symbolicLink) {
        incoming = TemporaryFile::NewName(path, "tmp");
        if (!FileSystem::Link(backup, incoming)) {
            throw InOutError(InOutError::kAccessDenied);  // no second name of a link here
        }
        incomingGoes.emplace(incoming, saved.id);
        if (!FileSystem::Holds(incoming, saved.id)) {
            throw InOutError(InOutError::kFileChanged);
        }
    } else {
        NativeFile copied = NativeFile::OpenForReading(backup);
        if (copied.Id() != saved.id) {
            throw InOutError(InOutError::kFileChanged);
        }
        copied.CopyContentTo(m_new.File());
        copied.CopyAccessTo(m_new.File());
        // Windows renames no open file.
        copied.Close();
        m_new.Flush();
    }
    const auto [aside, id] = OriginalUnderHiddenName("rst", m_originalOnDisk || m_original.TryFlush());
    // Once the backup's content has the file's name, the aside is the replaced content's only name.
    const RemovedUnlessTaken asideGoes(aside, id, path, m_entry);
    RequireUnchanged();
    m_original.Close();
    if (saved.symbolicLink) {
        FileSystem::Rename(incoming, path);
        m_new.Discard();
        m_result = saved.id;
    } else {
        m_new.TakeName(path);
        m_result = m_new.Id();
    }
    FileSystem::Rename(aside, backup);
    FileSystem::SyncFolder(m_folder);
}

}  // namespace brelvo
