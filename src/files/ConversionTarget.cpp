#include "ConversionTarget.h"

#include <algorithm>

#include "FilePath.h"
#include "InOutError.h"

namespace brelvo {

namespace {

bool IsContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Whether the text is well-formed UTF-8 (no stray continuation bytes, no cut sequences).
bool IsUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80                   ? 1
                                   : lead >= 0xF0 && lead < 0xF5 ? 4
                                   : lead >= 0xE0                ? 3
                                   : lead >= 0xC2                ? 2
                                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (!IsContinuationByte(static_cast<unsigned char>(text[i + k]))) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace

bool ConversionTarget::IsNameWindowsAlters(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    if (name.back() == '.' || name.back() == ' ') {
        return true;
    }
    // The device names, with any extension and blanks before it: "con.atr", "nul.x.atr".
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') {
        base.remove_suffix(1);
    }
    for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
        if (FilePath::SameIgnoringAsciiCase(base, device)) {
            return true;
        }
    }
    return base.size() == 4 &&
           (FilePath::SameIgnoringAsciiCase(base.substr(0, 3), "COM") ||
            FilePath::SameIgnoringAsciiCase(base.substr(0, 3), "LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

std::string ConversionTarget::BackupName(std::string_view path) {
    const std::size_t nameStart = FilePath::NameStart(path);
    const std::string_view name = path.substr(nameStart);
    const bool utf8 = IsUtf8(name);
    std::size_t end = name.size();
    for (int characters = 0; characters < 4; ++characters) {
        if (end == 0) {
            throw InOutError(InOutError::kNameTooShort);
        }
        --end;
        while (utf8 && end > 0 && IsContinuationByte(static_cast<unsigned char>(name[end]))) {
            --end;
        }
    }
    if (end == 0) {
        throw InOutError(InOutError::kNameTooShort);
    }
    std::string backup(path.substr(0, nameStart + end));
    backup += ".BAK";
    return backup;
}

ConversionTarget ConversionTarget::Check(const std::string& path, bool makeBackup, const BackupsMade* made) {
    // A NUL ends a name where the system reads it: what it names is not the file the user named.
    if (path.find('\0') != std::string::npos) {
        throw InOutError(InOutError::kPathNotFound);
    }
    // Windows would open another file than the one named ("x.atr." is "x.atr") or a device.
    if (FilePath::FollowsWindowsNames() && IsNameWindowsAlters(FilePath::NameOf(path))) {
        throw InOutError(InOutError::kNameWindowsAlters);
    }
    const auto contents = FileSystem::Status(path, true);
    if (contents.error != 0) {
        throw InOutError(contents.error);
    }
    if (contents.folder) {
        throw InOutError(InOutError::kIsAFolder);
    }
    if (!contents.regular) {
        throw InOutError(InOutError::kAccessDenied);
    }
    ConversionTarget target(path, BackupName(path));
    target.m_contents = contents.id;
    // A name ending in ".BAK" in any capitals is its own backup where capitals do not count,
    // even on file systems that give the two spellings different file numbers.
    if (FilePath::SameIgnoringAsciiCase(target.m_backup, path)) {
        throw InOutError(InOutError::kOwnBackupName);
    }
    target.m_entry = FileSystem::Status(path, false).id;
    const auto backup = FileSystem::Status(target.m_backup, false);
    if (backup.error == 0) {
        // A symbolic link to its own backup name: replacing the "earlier backup" would replace
        // the file itself. A second name of the file as the backup name (a backup a conversion
        // made before it was stopped, or the user's own link) already holds the content.
        const bool symbolicLink = target.m_entry != target.m_contents;
        if (symbolicLink && (backup.id == target.m_contents || backup.id == target.m_entry)) {
            throw InOutError(InOutError::kOwnBackupName);
        }
        if (makeBackup && backup.folder) {
            throw InOutError(InOutError::kBackupIsAFolder);
        }
        // Another user's file under the backup name (planted in a shared folder): a restore would
        // make it the file, with whatever access its owner gave; a conversion would replace it.
        if (makeBackup && backup.owner != contents.owner) {
            throw InOutError(InOutError::kBackupOfAnotherUser, FileSystem::OwnerName(target.m_backup));
        }
        // The same file a second time finds its own backup, which it leaves alone.
        const auto other = [&](const BackupMade& earlier) {
            return earlier.backup == backup.id && earlier.file != target.m_entry;
        };
        if (makeBackup && made != nullptr && std::any_of(made->begin(), made->end(), other)) {
            throw InOutError(InOutError::kBackupNameTaken);
        }
    }
    if (!FileSystem::MayReplace(path)) {
        throw InOutError(InOutError::kAccessDenied);
    }
    if (FileSystem::IsAppendOnlyFolder(FilePath::FolderOf(path))) {
        throw InOutError(InOutError::kAppendOnlyFolder);
    }
    return target;
}

}  // namespace brelvo
