#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ConversionTarget.h"
#include "Interruption.h"
#include "NativeFile.h"
#include "TemporaryFile.h"

namespace brelvo {

// Puts new content in a file's place so that the user never loses a file: at every instant,
// killed, stopped or powered off, the file's name holds its complete previous content, or its
// complete new content with the previous content under the backup name when one is wanted; and
// the next conversion of the file cleans up after a stopped one and succeeds. The new content
// is written beside the file and takes its name in one step once it is on the disk.
class SafeReplace {
public:
    // Opens the file as the one conversion of it under way (kConversionRunning when another
    // conversion holds it, kLockedByAnotherProgram when another program does), removes what
    // stopped conversions of it left, and creates the file for the new content beside it.
    explicit SafeReplace(const ConversionTarget& target);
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
    // the file and an earlier backup stay as they are, and a wanted backup is made only where
    // there is none. Fails with kFileChanged, leaving the file as another program left it and
    // the backup as it was, when another program changed or replaced the file meanwhile. Once
    // Commit returns, the result is on the disk.
    void Commit(bool changed, bool keepBackup);

    // Puts the file's backup in the file's place and the file under the backup name: a restore,
    // which another undoes. The backup's content is never only under a hidden name: where two
    // names can be swapped it is one step; elsewhere a copy of the backup takes the file's name
    // first, and the file the backup's name after. kNoBackup where there is none; kFileChanged,
    // with both as they were, when another program changed the file or saved over either name.
    void PutBackupInPlace();

    // The file under the name once Commit or PutBackupInPlace has returned.
    FileSystem::FileId Result() const { return m_result; }

private:
    class BackupUndo;

    NativeFile OpenOriginal();
    void RemoveLeftovers(const FileSystem::FileId& held);
    bool ConversionHoldsTheFile();
    void RequireUnchanged();
    std::unique_ptr<BackupUndo> PutOriginalUnderBackupName();
    struct HiddenName {
        std::string name;
        FileSystem::FileId id;
    };
    HiddenName OriginalUnderHiddenName();
    void TakeTheName();
    bool SwapAndLook();

    const ConversionTarget& m_target;
    std::string m_folder;
    // Set while the original is opened: whether a lock holds it, and the entry under its name.
    bool m_locked = false;
    FileSystem::FileId m_entry;
    NativeFile m_original;
    FileSnapshot m_before;
    TemporaryFile m_new;
    FileSystem::FileId m_result;
};

}  // namespace brelvo
