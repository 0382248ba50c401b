#include "WindowsFiles.h"

#include <cstring>
#include <vector>

#include "InOutError.h"
#include "PlatformError.h"
#include "WideText.h"

namespace brelvo::WindowsFiles {

namespace {

// The rename flags of Windows 10 (1809) and later, not in every SDK's headers.
constexpr DWORD kReplaceIfExists = 0x1;
constexpr DWORD kPosixSemantics = 0x2;
constexpr DWORD kIgnoreReadOnlyAttribute = 0x40;
constexpr auto kFileRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);

bool Rename(HANDLE file, const std::wstring& target, FILE_INFO_BY_HANDLE_CLASS kind, DWORD flags) {
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + target.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    if (kind == FileRenameInfo) {
        rename->ReplaceIfExists = TRUE;
    } else {
        // The flags share their place with ReplaceIfExists, at the start.
        std::memcpy(buffer.data(), &flags, sizeof flags);
    }
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(target.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, target.data(), target.size() * sizeof(wchar_t));
    return Retrying([&] {
               return SetFileInformationByHandle(file, kind, rename, static_cast<DWORD>(buffer.size()));
           }) != 0;
}

}  // namespace

std::wstring FullPath(const std::string& path) {
    const std::wstring wide = WideText(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return wide;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(length);
    return full;
}

bool IsTransient(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

// Where the system can, the read-only attribute of what the name held is no obstacle, and the
// name is never without the file. Elsewhere (Wine, older systems, other file systems) the
// attribute is taken off the old file right before it is replaced.
void RenameByHandle(HANDLE file, const std::string& name) {
    const std::wstring target = FullPath(name);
    if (Rename(file, target, kFileRenameInfoEx,
               kReplaceIfExists | kPosixSemantics | kIgnoreReadOnlyAttribute)) {
        return;
    }
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    if (!Rename(file, target, FileRenameInfo, 0)) {
        const DWORD error = GetLastError();
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesW(target.c_str(), attributes);
        }
        throw InOutError(ErrorCodeFromSystem(static_cast<int>(error)));
    }
}

}  // namespace brelvo::WindowsFiles
