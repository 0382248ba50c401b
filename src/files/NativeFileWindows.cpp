#include <windows.h>
// after windows.h
#include <aclapi.h>

#include <cstring>
#include <optional>
#include <vector>

#include "DiskWait.h"
#include "InOutError.h"
#include "NativeFile.h"
#include "Owned.h"
#include "PlatformError.h"
#include "WideText.h"
#include "WindowsFiles.h"

namespace brelvo {

namespace {

HANDLE Win32Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

[[noreturn]] void ThrowLastError() {
    throw InOutError(ErrorCodeFromSystem(static_cast<int>(GetLastError())));
}

std::intptr_t Open(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                   SECURITY_ATTRIBUTES* security = nullptr) {
    const std::wstring wide = WindowsFiles::FullPath(path);
    const HANDLE handle = WindowsFiles::Retrying([&] {
        return CreateFileW(wide.c_str(), access, share, security, disposition,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    });
    if (handle == INVALID_HANDLE_VALUE) {
        throw InOutError(ErrorCodeForPath(static_cast<int>(GetLastError()), path));
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

// Wine keeps no access lists of its own: a file's Unix permissions stand for them. It gives the
// owner's rights to the file's group too, and an access list that allows running the file makes
// it executable, so a list copied onto a file made it wider on the Linux side (a 600 file
// became 775).
bool RunsOnWine() {
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
}

// The file's access list without the right to run it, protected from what the folder would
// add: under Wine a file created with it gets the original's permissions less the user's
// file-creation mask (a 644 file stays 644, a 600 one becomes 640 with the usual mask 022).
class AccessForWine {
public:
    explicit AccessForWine(HANDLE like) {
        PACL list = nullptr;
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD result = GetSecurityInfo(like, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                             nullptr, &list, nullptr, &descriptor);
        m_descriptor = Owned<PSECURITY_DESCRIPTOR, &LocalFree>(descriptor);
        if (result != ERROR_SUCCESS || list == nullptr) {
            return;
        }
        for (DWORD i = 0; i < list->AceCount; ++i) {
            ACE_HEADER* ace = nullptr;
            if (GetAce(list, i, reinterpret_cast<void**>(&ace)) != 0 &&
                ace->AceType == ACCESS_ALLOWED_ACE_TYPE) {
                reinterpret_cast<ACCESS_ALLOWED_ACE*>(ace)->Mask &= ~static_cast<DWORD>(FILE_EXECUTE);
            }
        }
        InitializeSecurityDescriptor(&m_created, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorDacl(&m_created, TRUE, list, FALSE);
        SetSecurityDescriptorControl(&m_created, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
        m_attributes = {sizeof m_attributes, &m_created, FALSE};
        m_ready = true;
    }
    AccessForWine(const AccessForWine&) = delete;
    AccessForWine& operator=(const AccessForWine&) = delete;

    SECURITY_ATTRIBUTES* Attributes() { return m_ready ? &m_attributes : nullptr; }

private:
    Owned<PSECURITY_DESCRIPTOR, &LocalFree> m_descriptor;
    SECURITY_DESCRIPTOR m_created{};
    SECURITY_ATTRIBUTES m_attributes{};
    bool m_ready = false;
};

// The original's access list, so that the folder's inheritable entries add nobody the original
// did not let in. Where the file system keeps none, there is nothing to copy.
void CopyAccessList(HANDLE from, HANDLE to) {
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(from, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return;
    }
    const Owned<PSECURITY_DESCRIPTOR, &LocalFree> owned(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    GetSecurityDescriptorControl(descriptor, &control, &revision);
    const SECURITY_INFORMATION protection = (control & SE_DACL_PROTECTED) != 0
                                                ? PROTECTED_DACL_SECURITY_INFORMATION
                                                : UNPROTECTED_DACL_SECURITY_INFORMATION;
    const DWORD result = SetSecurityInfo(to, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr,
                                         nullptr, list, nullptr);
    if (result != ERROR_SUCCESS) {
        throw InOutError(InOutError::kAttributeNotKept, "DACL");
    }
}

bool SetDeletePending(HANDLE file, bool pending) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = pending ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

// A file on a disk only: a pipe or a device (\\.\pipe\x) would wait for whatever serves it.
NativeFile RequireFile(NativeFile file) {
    if (GetFileType(reinterpret_cast<HANDLE>(file.OsHandle())) != FILE_TYPE_DISK) {
        throw InOutError(InOutError::kAccessDenied);
    }
    return file;
}

}  // namespace

// Others may read a file while a conversion holds it, but not change or remove it.
NativeFile NativeFile::OpenForReading(const std::string& path) {
    return RequireFile(NativeFile(Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING), path));
}

// The leftovers of a stopped conversion, second names of the file among them, can be removed
// while the file is held.
NativeFile NativeFile::OpenForConversion(const std::string& path) {
    return RequireFile(
        NativeFile(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING), path));
}

// Nobody else may open the new file while it is written: a live conversion's file cannot be
// taken for a leftover. It is renamed and given its access list through its own handle.
NativeFile NativeFile::CreateNew(const std::string& path, const NativeFile* accessLike) {
    if (WindowsFiles::FullPath(path).size() >= MAX_PATH) {
        throw InOutError(InOutError::kTemporaryPathTooLong);
    }
    std::optional<AccessForWine> wine;
    if (accessLike != nullptr && RunsOnWine()) {
        wine.emplace(Win32Handle(accessLike->m_handle));
    }
    // CREATE_NEW fails with ERROR_FILE_EXISTS, which is kFileExists.
    NativeFile file(Open(path, GENERIC_READ | GENERIC_WRITE | DELETE | WRITE_DAC, 0, CREATE_NEW,
                         wine ? wine->Attributes() : nullptr),
                    path);
    // A closing console gives a program seconds; a flush on a slow disk may take longer.
    file.m_goesAtExit = SetDeletePending(Win32Handle(file.m_handle), true);
    return file;
}

NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_handle(other.m_handle),
      m_path(std::move(other.m_path)),
      m_goesAtExit(other.m_goesAtExit),
      m_locked(other.m_locked) {
    other.m_handle = kClosed;
}

NativeFile::~NativeFile() {
    if (m_handle != kClosed) {
        CloseHandle(Win32Handle(m_handle));
    }
}

// A lock on one byte far beyond any attribute file's end: it keeps other conversions out
// without keeping anyone from reading the file.
NativeFile::Lock NativeFile::TryLock() {
    OVERLAPPED where{};
    where.Offset = 0xFFFFFFFE;
    where.OffsetHigh = 0x7FFFFFFF;
    if (LockFileEx(Win32Handle(m_handle), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                   &where) != 0) {
        m_locked = true;
        return Lock::kTaken;
    }
    const DWORD error = GetLastError();
    return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? Lock::kHeldElsewhere
                                                                      : Lock::kNotSupported;
}

std::size_t NativeFile::Read(char* buffer, std::size_t size) {
    DWORD read = 0;
    const auto wanted = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
    if (ReadFile(Win32Handle(m_handle), buffer, wanted, &read, nullptr) == 0) {
        ThrowLastError();
    }
    return read;
}

void NativeFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (WriteFile(Win32Handle(m_handle), data, chunk, &written, nullptr) == 0) {
            ThrowLastError();
        }
        data += written;
        size -= written;
    }
}

void NativeFile::Flush() {
    DiskWait::Around([this] {
        if (FlushFileBuffers(Win32Handle(m_handle)) == 0) {
            ThrowLastError();
        }
    });
}

void NativeFile::FlushData() {
    Flush();
}

// A file held for reading is shared with readers only: no handle that may write can be had
// while this one is open. Nobody could write to it meanwhile, so a flush once it is let go puts
// all there is on the disk; a look after holding it again tells whether anything changed.
bool NativeFile::TryFlush() {
    return DiskWait::Around([this] {
        if (FlushFileBuffers(Win32Handle(m_handle)) != 0) {
            return true;
        }
        if (GetLastError() != ERROR_ACCESS_DENIED) {
            ThrowLastError();
        }
        const FileSnapshot before = Snapshot();
        CloseHandle(Win32Handle(m_handle));
        m_handle = kClosed;
        const HANDLE writer = CreateFileW(WindowsFiles::FullPath(m_path).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        bool flushed = false;
        if (writer != INVALID_HANDLE_VALUE) {
            flushed = FlushFileBuffers(writer) != 0;
            CloseHandle(writer);
        }
        m_handle = Open(m_path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
        const bool wasLocked = m_locked;
        m_locked = false;
        if (wasLocked && TryLock() != Lock::kTaken) {
            throw InOutError(InOutError::kConversionRunning);
        }
        if (!Snapshot().SameContent(before)) {
            throw InOutError(InOutError::kFileChanged);
        }
        return flushed;
    });
}

// No change time: others cannot write to a file held for conversion, and Wine removes a second
// name of a file (a leftover of a stopped conversion) only once the file's last handle closes,
// changing that time in the middle of the conversion.
// Flushing a whole volume takes a handle only administrators may open.
bool NativeFile::FlushFileSystem() {
    return false;
}

FileSnapshot NativeFile::Snapshot() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(Win32Handle(m_handle), &info) == 0) {
        ThrowLastError();
    }
    const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    return {{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow)},
            join(info.nFileSizeHigh, info.nFileSizeLow),
            static_cast<std::int64_t>(
                join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
            0};
}

void NativeFile::CopyContentTo(NativeFile& to) const {
    LARGE_INTEGER start{};
    if (SetFilePointerEx(Win32Handle(m_handle), start, nullptr, FILE_BEGIN) == 0) {
        ThrowLastError();
    }
    std::vector<char> buffer(1 << 20);
    for (;;) {
        DWORD read = 0;
        if (ReadFile(Win32Handle(m_handle), buffer.data(), static_cast<DWORD>(buffer.size()), &read,
                     nullptr) == 0) {
            ThrowLastError();
        }
        if (read == 0) {
            return;
        }
        to.Write(buffer.data(), read);
    }
}

// The access list, then the attributes (read-only, hidden...) through the new file's own
// handle, so that the file has them the moment it takes the name.
void NativeFile::CopyAccessTo(NativeFile& to) const {
    if (!RunsOnWine()) {
        CopyAccessList(Win32Handle(m_handle), Win32Handle(to.m_handle));
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(Win32Handle(m_handle), &info) == 0) {
        ThrowLastError();
    }
    FILE_BASIC_INFO basic{};  // times of 0 stay as they are
    basic.FileAttributes =
        info.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (basic.FileAttributes == 0) {
        basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    }
    if (SetFileInformationByHandle(Win32Handle(to.m_handle), FileBasicInfo, &basic, sizeof basic) == 0) {
        throw InOutError(InOutError::kAttributeNotKept, "FILE_ATTRIBUTE_READONLY");
    }
}

// Through the file's own handle, so that no other program can take the file away on its way.
void NativeFile::RenameTo(const std::string& name) {
    const bool goesAtExit = m_goesAtExit && SetDeletePending(Win32Handle(m_handle), false);
    try {
        WindowsFiles::RenameByHandle(Win32Handle(m_handle), name);
    } catch (const InOutError&) {
        if (goesAtExit) {
            SetDeletePending(Win32Handle(m_handle), true);
        }
        throw;
    }
    m_goesAtExit = false;
    m_path = name;
}

// Through the handle too: it removes this very file, read-only or not, whatever its name.
void NativeFile::RemoveAndClose() {
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    SetFileInformationByHandle(Win32Handle(m_handle), FileBasicInfo, &basic, sizeof basic);
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    SetFileInformationByHandle(Win32Handle(m_handle), FileDispositionInfo, &disposition, sizeof disposition);
    CloseHandle(Win32Handle(m_handle));
    m_handle = kClosed;
}

void NativeFile::Close() {
    const HANDLE handle = Win32Handle(m_handle);
    if (m_goesAtExit && !SetDeletePending(handle, false)) {
        ThrowLastError();
    }
    m_goesAtExit = false;
    m_handle = kClosed;
    if (CloseHandle(handle) == 0) {
        ThrowLastError();
    }
}

}  // namespace brelvo
