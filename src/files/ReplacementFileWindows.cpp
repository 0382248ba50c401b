#include <windows.h>
// after windows.h
#include <aclapi.h>

#include <cstring>
#include <vector>

#include "FilePath.h"
#include "InOutError.h"
#include "PlatformError.h"
#include "ReplacementFile.h"
#include "WidePath.h"

namespace brelvo {

namespace {

HANDLE FileHandle(const NativeFile& file) {
    return reinterpret_cast<HANDLE>(file.OsHandle());
}

int LastError() {
    return static_cast<int>(GetLastError());
}

// Wine fails renames and replacements with relative paths (error 267).
std::wstring FullPath(const std::string& path) {
    const std::wstring wide = WidePath(path);
    const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) {
        return wide;
    }
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(length);
    return full;
}

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A leftover of a conversion of this file that was stopped goes. A live conversion holds its
// files without letting anyone delete them: that conversion is under way, and this one stops.
void RemoveLeftover(const std::string& name) {
    const std::wstring wide = FullPath(name);
    if (DeleteFileW(wide.c_str()) != 0) {
        return;
    }
    const DWORD error = GetLastError();
    if (IsFolder(wide)) {
        throw InOutError(InOutError::kTemporaryNameTaken);
    }
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) {
        throw InOutError(InOutError::kConversionRunning);
    }
}

NativeFile CreateTemporary(const std::string& name) {
    if (FullPath(name).size() >= MAX_PATH) {
        throw InOutError(InOutError::kTemporaryPathTooLong);
    }
    try {
        return NativeFile::CreateNew(name);
    } catch (const InOutError& error) {
        if (error.code() == ERROR_FILE_EXISTS || error.code() == ERROR_ALREADY_EXISTS) {
            throw InOutError(InOutError::kConversionRunning);
        }
        throw;
    }
}

NativeFile CreateFresh(const std::string& temporary, const std::string& backupOnItsWay) {
    RemoveLeftover(temporary);
    RemoveLeftover(backupOnItsWay);
    return CreateTemporary(temporary);
}

void Flush(HANDLE handle) {
    if (FlushFileBuffers(handle) == 0) {
        throw InOutError(LastError());
    }
}

// The folder's entries on the disk: renames in it are then there after a power cut. Where the
// file system cannot flush a folder, flushing the renamed file commits them.
void FlushFolder(const std::string& path) {
    const HANDLE folder =
        CreateFileW(FullPath(FilePath::FolderOf(path)).c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder != INVALID_HANDLE_VALUE) {
        FlushFileBuffers(folder);
        CloseHandle(folder);
    }
}

// The original's access list, so that the folder's inheritable entries add nobody the original
// did not let in. Where the file system keeps none, there is nothing to copy.
void CopyAccessList(HANDLE from, HANDLE to) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return;
    }
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION protection = (control & SE_DACL_PROTECTED) != 0
                                                ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION;
    SetSecurityInfo(to, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr, nullptr, list,
                    nullptr);
    LocalFree(descriptor);
}

// Read-only, hidden and the other attributes, on the new file through its own handle.
void SetAttributes(HANDLE file, DWORD attributes) {
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    SetFileInformationByHandle(file, FileBasicInfo, &basic, sizeof basic);
}

// Clears the read-only attribute, which keeps a file from being replaced, for as long as the
// object lives.
class WritableForNow {
public:
    explicit WritableForNow(std::wstring path) : m_path(std::move(path)) {
        const DWORD attributes = GetFileAttributesW(m_path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetFileAttributesW(m_path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
            m_cleared = true;
        }
    }
    ~WritableForNow() { Restore(); }
    WritableForNow(const WritableForNow&) = delete;
    WritableForNow& operator=(const WritableForNow&) = delete;

    // Puts the attribute back on the file under another name, the one it has now.
    void RestoreOn(const std::wstring& path) {
        if (m_cleared) {
            SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY);
            m_cleared = false;
        }
    }
    void Restore() { RestoreOn(m_path); }
    // The file that was read-only is gone.
    void Forget() { m_cleared = false; }

private:
    std::wstring m_path;
    bool m_cleared = false;
};

bool NoHardLinks(DWORD error) {
    return error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED || error == ERROR_ACCESS_DENIED;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path)
    : m_path(path),
      m_temporary(TemporaryName(path, "tmp")),
      m_backupOnItsWay(TemporaryName(path, "bak")),
      m_file(CreateFresh(m_temporary, m_backupOnItsWay)) {}

// Until it takes the file's place, the new file goes when its handle closes; nobody else could
// open it meanwhile.
ReplacementFile::~ReplacementFile() {
    if (!m_temporaryKept && m_file.IsOpen()) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        SetFileInformationByHandle(FileHandle(m_file), FileDispositionInfo, &disposition, sizeof disposition);
    }
    DeleteFileW(FullPath(m_backupOnItsWay).c_str());
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    m_file.Write(data, size);
    m_written += size;
}

void ReplacementFile::StartWriteBack() {}

void ReplacementFile::Commit(NativeFile& original, const FileSnapshot& before, const std::string& backup) {
    CopyAccessList(FileHandle(original), FileHandle(m_file));
    Flush(FileHandle(m_file));
    // Windows replaces only a file nobody holds open: let go of the original, and make sure
    // nobody wrote to it in between.
    original.Close();
    NativeFile again = NativeFile::OpenForConversion(m_path);
    if (again.Snapshot() != before) {
        throw InOutError(InOutError::kFileChanged);
    }
    const std::wstring path = FullPath(m_path);
    SetAttributes(FileHandle(m_file), GetFileAttributesW(path.c_str()));
    // A read-only file cannot be replaced. Its backup, the same file or a copy, gets the
    // attribute back.
    WritableForNow readOnly(path);
    if (!backup.empty()) {
        MakeBackup(again, backup);
        FlushFolder(m_path);  // Wine ignores MOVEFILE_WRITE_THROUGH
    }
    again.Close();
    PutInPlace(original, before);
    if (backup.empty()) {
        readOnly.Forget();
    } else {
        readOnly.RestoreOn(FullPath(backup));
    }
}

// The original under the backup name, replacing an earlier backup in one rename on the disk: a
// second name of it where the file system has hard links, else a copy.
void ReplacementFile::MakeBackup(NativeFile& original, const std::string& backup) {
    const auto existing = FileSystem::Status(backup, false);
    if (existing.error == 0 && existing.id == original.Snapshot().id) {
        return;  // a conversion stopped after making it
    }
    const std::wstring path = FullPath(m_path);
    const std::wstring onItsWay = FullPath(m_backupOnItsWay);
    // A file another program holds without letting it be renamed could not become the backup;
    // it fails here, before a second name of it is made that could not be removed either.
    const HANDLE probe =
        CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        throw InOutError(LastError());
    }
    CloseHandle(probe);
    if (CreateHardLinkW(onItsWay.c_str(), path.c_str(), nullptr) == 0) {
        const DWORD error = GetLastError();
        if (!NoHardLinks(error)) {
            throw InOutError(static_cast<int>(error));
        }
        if (CopyFileW(path.c_str(), onItsWay.c_str(), TRUE) == 0) {
            throw InOutError(LastError());
        }
        const HANDLE copy =
            CreateFileW(onItsWay.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (copy == INVALID_HANDLE_VALUE) {
            throw InOutError(LastError());
        }
        const BOOL flushed = FlushFileBuffers(copy);
        const int flushError = LastError();
        CloseHandle(copy);
        if (flushed == 0) {
            throw InOutError(flushError);
        }
    }
    const std::wstring backupPath = FullPath(backup);
    WritableForNow earlier(backupPath);
    if (MoveFileExW(onItsWay.c_str(), backupPath.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        throw InOutError(LastError());
    }
    earlier.Forget();
}

// The new content takes the file's name in one rename through its own handle, so no other
// conversion can take the file away on its way; then its name is flushed to the disk.
void ReplacementFile::PutInPlace(NativeFile&, const FileSnapshot&) {
    const std::wstring path = FullPath(m_path);
    std::vector<char> buffer(sizeof(FILE_RENAME_INFO) + path.size() * sizeof(wchar_t));
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    std::memcpy(rename->FileName, path.data(), path.size() * sizeof(wchar_t));
    if (SetFileInformationByHandle(FileHandle(m_file), FileRenameInfo, rename,
                                   static_cast<DWORD>(buffer.size())) == 0) {
        throw InOutError(LastError());
    }
    m_temporaryKept = true;
    Flush(FileHandle(m_file));
    FlushFolder(m_path);
}

}  // namespace brelvo
