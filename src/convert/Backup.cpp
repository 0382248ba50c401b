#include "Backup.h"

#include <algorithm>

#include "InOutError.h"

namespace brelvo {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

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

std::string BackupName(std::string_view path) {
    const auto slash = std::find_if(path.rbegin(), path.rend(), IsSeparator);
    const std::size_t nameStart = static_cast<std::size_t>(path.rend() - slash);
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

ConversionTarget CheckTarget(const std::string& path, bool makeBackup, const BackupsMade* made) {
    const auto contents = FileSystem::Status(path, true);
    if (contents.error != 0) {
        throw InOutError(contents.error);
    }
    if (!contents.regular) {
        throw InOutError(InOutError::kAccessDenied);
    }
    ConversionTarget target{BackupName(path), {}, contents.id};
    if (target.backup == path) {
        throw InOutError(InOutError::kPathNotFound);
    }
    target.entry = FileSystem::Status(path, false).id;
    const auto backup = FileSystem::Status(target.backup, false);
    if (backup.error == 0) {
        // A file system that ignores capitals, a hard link, or a symbolic link to its own
        // backup name: replacing the "earlier backup" would replace the file itself.
        if (backup.id == target.entry || backup.id == target.contents) {
            throw InOutError(InOutError::kPathNotFound);
        }
        if (makeBackup && backup.folder) {
            throw InOutError(InOutError::kAccessDenied);
        }
        if (makeBackup && made != nullptr &&
            std::find(made->begin(), made->end(), backup.id) != made->end()) {
            throw InOutError(InOutError::kBackupNameTaken);
        }
    }
    return target;
}

}  // namespace brelvo
