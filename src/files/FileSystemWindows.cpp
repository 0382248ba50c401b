#include <windows.h>
// after windows.h
#include <aclapi.h>

#include <memory>
#include <vector>

#include "DiskWait.h"
#include "FilePath.h"
#include "FileSystem.h"
#include "InOutError.h"
#include "Owned.h"
#include "PlatformError.h"
#include "WideText.h"
#include "WindowsFiles.h"

namespace brelvo::FileSystem {

namespace {

using WindowsFiles::FullPath;
using WindowsFiles::Retrying;

FileId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// A file's handle closed at the end of the scope; empty where it could not be opened.
using Handle = Owned<HANDLE, &CloseHandle>;

Handle Opened(HANDLE handle) {
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

// The name's own file (not what a link points to) opened to be removed; fails while another
// program, or a conversion at work, holds it without letting it be removed.
HANDLE OpenToRemove(const std::string& path) {
    return CreateFileW(FullPath(path).c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Removes the name through the open handle, a read-only file's too.
bool RemoveOpen(HANDLE file, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        FILE_BASIC_INFO basic{};
        basic.FileAttributes = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
        if (basic.FileAttributes == 0) {
            basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
    }
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// The user the program runs as, for telling whose a file is.
const std::vector<char>& UserSid() {
    static const std::vector<char> sid = [] {
        std::vector<char> user;
        HANDLE opened = nullptr;
        if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened) == 0) {
            return user;
        }
        const Handle token(opened);
        DWORD size = 0;
        GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
        std::vector<char> buffer(size);
        if (size > 0 && GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size) != 0) {
            const PSID found = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
            user.assign(static_cast<char*>(found), static_cast<char*>(found) + GetLengthSid(found));
        }
        return user;
    }();
    return sid;
}

// Whether the open file's owner is the user; true where the owner cannot be told.
bool OwnerIsUser(HANDLE file) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return true;
    }
    const Owned<PSECURITY_DESCRIPTOR, &LocalFree> owned(descriptor);
    const std::vector<char>& user = UserSid();
    return user.empty() || owner == nullptr || EqualSid(owner, const_cast<char*>(user.data())) != 0;
}

// A symbolic link or a junction: the reparse points that lead elsewhere, unlike those of cloud
// files and deduplication, which hold the file or folder itself.
bool IsLink(DWORD attributes, DWORD reparseTag) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           (reparseTag == IO_REPARSE_TAG_SYMLINK || reparseTag == IO_REPARSE_TAG_MOUNT_POINT);
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(FullPath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace

FileStatus Status(const std::string& path, bool followLinks) {
    FileStatus status;
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // lets folders be opened too
    if (!followLinks) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    const Handle handle =
        Opened(CreateFileW(WideText(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, flags, nullptr));
    if (!handle) {
        status.error = ErrorCodeForPath(static_cast<int>(GetLastError()), path);
        return status;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle.Get(), &info) == 0) {
        status.error = static_cast<int>(GetLastError());
        return status;
    }
    const bool reparse = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    status.folder = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    status.regular = !status.folder && (followLinks || !reparse);
    status.symbolicLink = !followLinks && reparse;
    status.id = IdOf(info);
    return status;
}

// Who owns a file only its owner (and those it lets) may read; for the others it is not theirs.
bool OwnedByUser(const std::string& path) {
    const Handle handle = Opened(CreateFileW(
        WideText(path).c_str(), READ_CONTROL, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return handle && OwnerIsUser(handle.Get());
}

// Windows decides by the file's access list when the new content takes its place.
bool MayReplace(const std::string&) {
    return true;
}

bool IsAppendOnlyFolder(const std::string&) {
    return false;
}

bool Exchange(const std::string&, const std::string&) {
    return false;
}

// A read-only file gets no second name: both names would share its one read-only attribute,
// which replacing the file under its first name takes away. Its backup is a copy.
bool Link(const std::string& from, const std::string& to) {
    if (IsReadOnly(from)) {
        return false;
    }
    // A file another program holds without letting it be removed could not become the backup:
    // it fails here, before a second name of it is made that could not be removed either.
    if (!Opened(Retrying([&] { return OpenToRemove(from); }))) {
        throw InOutError(ErrorCodeFromSystem(static_cast<int>(GetLastError())));
    }
    const std::wstring source = FullPath(from);
    const std::wstring target = FullPath(to);
    if (Retrying([&] { return CreateHardLinkW(target.c_str(), source.c_str(), nullptr); }) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_ACCESS_DENIED) {
        return false;
    }
    throw InOutError(ErrorCodeFromSystem(static_cast<int>(error)));
}

// A read-only file under the new name is replaced all the same: it is an earlier backup, or a
// backup this conversion is taking back.
void Rename(const std::string& from, const std::string& to) {
    const std::wstring source = FullPath(from);
    const std::wstring target = FullPath(to);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    // Wine ignores MOVEFILE_WRITE_THROUGH: the folder is flushed after (SyncFolder).
    if (Retrying([&] {
            return MoveFileExW(source.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        }) == 0) {
        const DWORD error = GetLastError();
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            SetFileAttributesW(target.c_str(), attributes);
        }
        throw InOutError(ErrorCodeFromSystem(static_cast<int>(error)));
    }
}

bool RenameIfFree(const std::string& from, const std::string& to) {
    const std::wstring source = FullPath(from);
    const std::wstring target = FullPath(to);
    if (Retrying([&] { return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH); }) != 0) {
        return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return false;
    }
    throw InOutError(ErrorCodeFromSystem(static_cast<int>(error)));
}

void RemoveIfHolds(const std::string& path, const FileId& id) {
    const Handle file = Opened(Retrying([&] { return OpenToRemove(path); }));
    BY_HANDLE_FILE_INFORMATION info{};
    if (file && GetFileInformationByHandle(file.Get(), &info) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && IdOf(info) == id) {
        RemoveOpen(file.Get(), info.dwFileAttributes);
    }
}

// The folder's entries on the disk, through a handle to the folder: Wine flushes the folder so;
// where a file system cannot, its renames are as durable as they get.
void SyncFolder(const std::string& folder) {
    DiskWait::Around([&] {
        const Handle handle =
            Opened(CreateFileW(FullPath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (handle) {
            FlushFileBuffers(handle.Get());
        }
    });
}

// Every name of the folder, compared here: Windows matches a pattern by its own rules (a dot at
// its end is dropped, short names match too).
std::vector<std::string> NamesContaining(const std::string& folder, std::string_view part) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((FullPath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    // Closed however the listing ends: a name that cannot be held ends it with a throw.
    const std::unique_ptr<void, decltype(&FindClose)> closing(search, &FindClose);
    do {
        std::string name = Utf8Text(found.cFileName);
        if (name.find(part) != std::string::npos) {
            names.push_back(std::move(name));
        }
    } while (FindNextFileW(search, &found) != 0);
    return names;
}

// A conversion's new file is open without sharing, and removed once the conversion ends
// (pending deletion: others are denied access to it).
bool HeldByConversion(const std::string& path) {
    const Handle file = Opened(OpenToRemove(path));
    return !file && (GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED);
}

// Owners are compared only where the system keeps Unix owners.
std::string OwnerName(const std::string&) {
    return {};
}

std::optional<FolderListing> ListFolder(const std::string& folder, bool followLink) {
    std::wstring path = FullPath(folder);
    DWORD flags = FILE_FLAG_BACKUP_SEMANTICS;  // lets folders be opened
    if (!followLink) {
        flags |= FILE_FLAG_OPEN_REPARSE_POINT;
    }
    const Handle handle = Opened(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, flags, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (!handle || GetFileInformationByHandle(handle.Get(), &info) == 0) {
        throw InOutError(ErrorCodeForPath(static_cast<int>(GetLastError()), folder));
    }
    if (!followLink && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        FILE_ATTRIBUTE_TAG_INFO tag{};
        // A reparse point of unknown kind counts as a link: not following is the safe side.
        if (GetFileInformationByHandleEx(handle.Get(), FileAttributeTagInfo, &tag, sizeof tag) == 0 ||
            IsLink(tag.FileAttributes, tag.ReparseTag)) {
            return std::nullopt;
        }
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw InOutError(ErrorCodeFromSystem(ERROR_DIRECTORY));
    }
    FolderListing listing;
    listing.id = IdOf(info);
    if (!path.ends_with(L'\\')) {
        path += L'\\';
    }
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((path + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {  // a drive's root without a single entry
            return listing;
        }
        throw InOutError(ErrorCodeForPath(static_cast<int>(error), folder));
    }
    // Closed however the listing ends: a name that cannot be held ends it with a throw.
    const std::unique_ptr<void, decltype(&FindClose)> closing(search, &FindClose);
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        using Kind = FolderEntry::Kind;
        // dwReserved0 holds a reparse point's tag.
        const Kind kind = IsLink(found.dwFileAttributes, found.dwReserved0)          ? Kind::Link
                          : (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder
                          : (found.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0    ? Kind::Other
                                                                                     : Kind::File;
        listing.entries.push_back({Utf8Text(found.cFileName), kind});
    } while (FindNextFileW(search, &found) != 0);
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        throw InOutError(ErrorCodeForPath(static_cast<int>(error), folder));
    }
    return listing;
}

}  // namespace brelvo::FileSystem
