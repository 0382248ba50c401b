#pragma once

#include <cstdint>
#include <string>

#include "ByteSink.h"
#include "NativeFile.h"

namespace brelvo {

// The new content of a file, written beside it under a temporary name that no user file has
// ("." + name + "~brelvo.tmp"), readable by its owner only until it takes the file's place.
// A leftover of a conversion that was killed is removed first. Destroyed without Commit, it
// removes itself: the file keeps its previous content under its own name throughout.
class ReplacementFile : public ByteSink {
public:
    explicit ReplacementFile(const std::string& path);
    ~ReplacementFile() override;
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void Write(const char* data, std::size_t size) override;

    // Puts the written content in the place of the file, which `original` has held open for
    // reading since `before` was taken. Fails with kFileChanged, leaving the file as it is, when
    // another program changed it meanwhile. The content reaches the disk first and takes the
    // original's permissions, owner and group where the process may set them (and on Linux its
    // extended attributes); one atomic rename then puts it in place. With a backup name the
    // original becomes the backup, replacing an earlier one, the file's name holding a complete
    // version all along. Once Commit returns, the result is on the disk.
    void Commit(NativeFile& original, const FileSnapshot& before, const std::string& backup);

    // The temporary names used beside a file, for the content and for the backup on its way.
    static std::string TemporaryName(const std::string& path, const char* suffix);

private:
    void StartWriteBack();
    bool ExchangeIn(NativeFile& original, const FileSnapshot& before, const std::string& backup, bool linked);
    void RenameIn(const std::string& backup, bool linked);

    std::string m_path;
    std::string m_temporary;
    std::string m_backupOnItsWay;
    NativeFile m_file;
    bool m_committed = false;
    std::uint64_t m_written = 0;
    std::uint64_t m_writeBackStarted = 0;
};

}  // namespace brelvo
