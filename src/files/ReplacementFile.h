#pragma once

#include <cstdint>
#include <string>

#include "ByteSink.h"
#include "NativeFile.h"

namespace brelvo {

// The new content of a file, written beside it under a temporary name that no user file has
// ("." + name + "~brelvo.tmp"), readable by its owner only until it takes the file's place.
// Destroyed without Commit, it removes itself: the file keeps its previous content under its
// own name throughout.
class ReplacementFile : public ByteSink {
public:
    // The caller holds the file open for conversion (NativeFile::OpenForConversion), so the
    // temporary names left by a conversion of it that was stopped are leftovers, and go.
    explicit ReplacementFile(const std::string& path);
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Write(const char* data, std::size_t size) override;

    // Puts the written content in the place of the file, which `original` has held open since
    // `before` was taken. Fails with kFileChanged, leaving the file as it is, when another
    // program changed it meanwhile. The content reaches the disk first, with the original's
    // permissions, owner and group where the process may set them, and its extended
    // attributes or access list. With a backup name the original stands under that name, on
    // the disk, before the new content takes the file's name in one rename; a failure until
    // then leaves the file as it was. Once Commit returns, the result is on the disk.
    void Commit(NativeFile& original, const FileSnapshot& before, const std::string& backup);

    // The temporary names used beside a file, for the content and for the backup on its way.
    static std::string TemporaryName(const std::string& path, const char* suffix);

private:
    void StartWriteBack();
    void MakeBackup(NativeFile& original, const std::string& backup);
    void PutInPlace(NativeFile& original, const FileSnapshot& before);

    std::string m_path;
    std::string m_temporary;
    std::string m_backupOnItsWay;
    NativeFile m_file;
    // Set once the temporary file must stay: it has taken the file's place (Windows), or a swap
    // back failed and it holds another program's writes (Linux).
    bool m_temporaryKept = false;
    std::uint64_t m_written = 0;
    std::uint64_t m_writeBackStarted = 0;
};

}  // namespace brelvo
