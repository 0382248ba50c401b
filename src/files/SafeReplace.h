#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ConversionTarget.h"
#include "Interruption.h"
#include "LeftoverNames.h"
#include "NativeFile.h"
#include "TemporaryFile.h"

namespace brelvo {

// Puts new content in a file's place so that the user never loses a file: at every instant,
// killed, stopped or powered off, the file's name holds its complete previous content, or its
// complete new content with the previous content under the backup name when one is wanted; and
// the next conversion of the file cleans up after a stopped one and succeeds. The new content
// is written beside the file and takes its name in one step once it is on the disk. Every name
// it removes or moves back is one it made, checked to hold what it made right before.
class SafeReplace {
public:
    // Opens the file as the one conversion of it under way (kConversionRunning when another
    // conversion holds it, kLockedByAnotherProgram when another program does), cleans up after
    // stopped conversions and restores of it, and creates the file for the new content beside it.
    // A run of many files lists each folder's leftovers once, in `leftovers`.
    explicit SafeReplace(const ConversionTarget& target, LeftoverNames* leftovers = nullptr);
    // Without Commit the new content goes, and the file and its backup stay as they were.
    ~SafeReplace();
    SafeReplace(const SafeReplace&) = delete;
    SafeReplace& operator=(const SafeReplace&) = delete;

    // The file's content as it was when the conversion began.
    std::size_t Read(char* buffer, std::size_t size) { return m_original.Read(buffer, size); }
    // The new content. A requested stop (Interruption) ends the writing here.
    void Write(const char* data, std::size_t size) {
        Interruption::ThrowIfRequested();
        m_new.Write(data, size);
    }

    // Puts the new content in the file's place, with the previous content as the backup when
    // keepBackup says so. When changed is false the new content is the file's content already:
    // the file and an earlier backup stay as they are, and a wanted backup is made, as a file of
    // its own, only where there is none. Fails with kFileChanged when another program changed or
    // replaced the file meanwhile: what it put under the name stays, and so does the original,
    // under the file's name or the backup's. Once Commit returns, the file and its backup are on
    // the disk.
    void Commit(bool changed, bool keepBackup);

    // Several replaces committed in one pass of Commit's order, each step made for every file
    // before the next begins: the new files reach the disk together (one flush of a file system
    // where it has one and holds several of them), and each folder is flushed once. Every
    // guarantee of Commit holds for each file. A failure leaves the files before the failing one
    // committed, and the failing one and those after it as a failed Commit leaves a file (what
    // they did is undone when they are destroyed); it is returned, not thrown.
    struct Pending {
        SafeReplace* replace;
        bool changed;
        bool keepBackup;
    };
    struct Failure {
        std::size_t index;
        std::exception_ptr error;
    };
    static std::optional<Failure> CommitTogether(const std::vector<Pending>& pending);

    // Puts the file's backup in the file's place and the file under the backup name: a restore,
    // which another undoes. The backup's content is never only under a hidden name: where two
    // names can be swapped it is one step; elsewhere a copy of the backup takes the file's name
    // first, and the file the backup's name after (a stopped restore is finished by the next
    // conversion or restore of the file). kNoBackup where there is none; kFileChanged when
    // another program changed the file or saved over either name. Once it returns, both are on
    // the disk.
    void PutBackupInPlace();

    // The file under the name once Commit or PutBackupInPlace has returned.
    FileSystem::FileId Result() const { return m_result; }
    const ConversionTarget& Target() const { return m_target; }
    // How much new content has been written.
    std::uint64_t NewSize() const { return m_new.Size(); }

private:
    class BackupUndo;
    // The file as it is held for the conversion.
    struct Held {
        NativeFile file;
        FileSystem::FileId entry;      // what stands under the name (a symbolic link itself)
        bool locked = false;           // whether a lock holds it (not on every file system)
        bool restoreFinished = false;  // whether a stopped restore of it was finished
    };
    struct HiddenName {
        std::string name;
        FileSystem::FileId id;
    };

    SafeReplace(const ConversionTarget& target, Held held);
    static Held Hold(const ConversionTarget& target, LeftoverNames* leftovers);
    static bool HeldByAConversion(const ConversionTarget& target);
    static bool CleanUpAfterStoppedOnes(const ConversionTarget& target, LeftoverNames& leftovers,
                                        const FileSystem::FileId& entry, const FileSystem::FileId& contents);
    static bool FinishStoppedRestore(const ConversionTarget& target, const std::string& left,
                                     const FileSystem::FileStatus& status, const FileSystem::FileId& entry,
                                     const FileSystem::FileId& contents);

    // The steps of a commit, in the order CommitTogether makes them.
    static void FlushTogether(const std::vector<Pending>& pending, std::size_t live);
    void Ready(bool changed, bool keepBackup);
    void FlushNew();
    void PlaceBackup();
    void TakePlace();

    void RequireUnchanged();
    void KeepTheFile();
    std::unique_ptr<BackupUndo> PutOriginalUnderBackupName();
    HiddenName OriginalUnderHiddenName(std::string_view kind, bool linkable);
    void TakeTheName(const BackupUndo* backup);
    bool SwapAndLook(const BackupUndo* backup);
    void SetAsideSwappedOut(const BackupUndo* backup, bool newInPlace);
    bool SwapWithBackup(const FileSystem::FileStatus& saved);
    void PutCopyOfBackupInPlace(const FileSystem::FileStatus& saved);

    const ConversionTarget m_target;
    std::string m_folder;
    FileSystem::FileId m_entry;
    bool m_restoreFinished;
    NativeFile m_original;
    FileSnapshot m_before;
    TemporaryFile m_new;
    FileSystem::FileId m_result;
    // Set by the commit's steps.
    bool m_changed = true;
    bool m_keepBackup = false;
    bool m_newOnDisk = false;
    bool m_originalOnDisk = false;
    std::unique_ptr<BackupUndo> m_backup;  // the original under the backup name, put there by this replace
};

}  // namespace brelvo
