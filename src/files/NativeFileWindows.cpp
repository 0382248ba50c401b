#include <windows.h>

#include "InOutError.h"
#include "NativeFile.h"
#include "PlatformError.h"
#include "WidePath.h"

namespace brelvo {

namespace {

HANDLE Win32Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

int LastError() {
    return static_cast<int>(GetLastError());
}

std::intptr_t Open(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), access, share, nullptr, disposition,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw InOutError(ErrorCodeForPath(LastError(), path));
    }
    return reinterpret_cast<std::intptr_t>(handle);
}

}  // namespace

// Others may read a file while a conversion holds it, but not change or remove it.
NativeFile NativeFile::OpenForReading(const std::string& path) {
    return NativeFile(Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
}

// Another conversion of the file meets the new file, which nobody else may open, and stops
// there (see ReplacementFile). The leftovers of a stopped conversion, second names of the file
// among them, can be removed while the file is held.
NativeFile NativeFile::OpenForConversion(const std::string& path) {
    return NativeFile(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING));
}

// Nobody else may open the new file before it takes its place; it is renamed and given its
// access list through its own handle.
NativeFile NativeFile::CreateNew(const std::string& path) {
    return NativeFile(Open(path, GENERIC_WRITE | DELETE | WRITE_DAC, 0, CREATE_NEW));
}

NativeFile::NativeFile(NativeFile&& other) noexcept : m_handle(other.m_handle) {
    other.m_handle = kClosed;
}

NativeFile::~NativeFile() {
    if (m_handle != kClosed) {
        CloseHandle(Win32Handle(m_handle));
    }
}

std::size_t NativeFile::Read(char* buffer, std::size_t size) {
    DWORD read = 0;
    const auto wanted = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
    if (ReadFile(Win32Handle(m_handle), buffer, wanted, &read, nullptr) == 0) {
        throw InOutError(ErrorCodeFromSystem(LastError()));
    }
    return read;
}

void NativeFile::Write(const char* data, std::size_t size) {
    while (size > 0) {
        DWORD written = 0;
        const auto chunk = static_cast<DWORD>(size > 0x40000000 ? 0x40000000 : size);
        if (WriteFile(Win32Handle(m_handle), data, chunk, &written, nullptr) == 0) {
            throw InOutError(ErrorCodeFromSystem(LastError()));
        }
        data += written;
        size -= written;
    }
}

// No change time: others cannot write to a file held for conversion, and Wine removes a second
// name of a file (a leftover of a stopped conversion) only once the file's last handle closes,
// changing that time in the middle of the conversion.
FileSnapshot NativeFile::Snapshot() const {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(Win32Handle(m_handle), &info) == 0) {
        throw InOutError(ErrorCodeFromSystem(LastError()));
    }
    const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    return {{info.dwVolumeSerialNumber, join(info.nFileIndexHigh, info.nFileIndexLow)},
            join(info.nFileSizeHigh, info.nFileSizeLow),
            static_cast<std::int64_t>(
                join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
            0};
}

void NativeFile::Close() {
    const HANDLE handle = Win32Handle(m_handle);
    m_handle = kClosed;
    if (CloseHandle(handle) == 0) {
        throw InOutError(ErrorCodeFromSystem(LastError()));
    }
}

}  // namespace brelvo
