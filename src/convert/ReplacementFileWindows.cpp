#include <windows.h>

#include "InOutError.h"
#include "PlatformError.h"
#include "ReplacementFile.h"
#include "WidePath.h"

namespace brelvo {

namespace {

NativeFile CreateFresh(const std::string& temporary) {
    // A leftover of a conversion of this file that was killed: nobody else uses this name.
    DeleteFileW(WidePath(temporary).c_str());
    return NativeFile::CreateNew(temporary);
}

HANDLE FileHandle(const NativeFile& file) {
    return reinterpret_cast<HANDLE>(file.Handle());
}

int LastError() {
    return static_cast<int>(GetLastError());
}

// ReplaceFileW wants full paths: Wine fails relative ones with error 267.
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

}  // namespace

ReplacementFile::ReplacementFile(const std::string& path)
    : m_path(path), m_temporary(TemporaryName(path, "tmp")), m_file(CreateFresh(m_temporary)) {}

ReplacementFile::~ReplacementFile() {
    if (m_file.IsOpen()) {
        m_file.Close();
    }
    if (!m_committed) {
        DeleteFileW(WidePath(m_temporary).c_str());
    }
}

void ReplacementFile::Write(const char* data, std::size_t size) {
    m_file.Write(data, size);
    m_written += size;
}

void ReplacementFile::StartWriteBack() {}

void ReplacementFile::Commit(NativeFile& original, const FileSnapshot& before, const std::string& backup) {
    if (FlushFileBuffers(FileHandle(m_file)) == 0) {
        throw InOutError(LastError());
    }
    m_file.Close();
    // Windows replaces only a file nobody holds open: let go of the original, then make sure
    // nobody wrote to it in between (others could not while it was held).
    original.Close();
    const std::wstring path = FullPath(m_path);
    {
        NativeFile again = NativeFile::OpenForReading(m_path);
        if (again.Snapshot() != before) {
            throw InOutError(InOutError::kFileChanged);
        }
    }
    // A read-only file cannot be replaced; it is made writable for the moment, and both the
    // new file and the backup are read-only again afterwards.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool readOnly =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) {
        SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    }
    const std::wstring backupPath = backup.empty() ? std::wstring() : FullPath(backup);
    // The original keeps its identity, attributes and security under the backup name; the new
    // file takes them over under the file's own name.
    if (ReplaceFileW(path.c_str(), WidePath(m_temporary).c_str(),
                     backup.empty() ? nullptr : backupPath.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                     nullptr) == 0) {
        const int error = LastError();
        if (readOnly) {
            SetFileAttributesW(path.c_str(), attributes);
        }
        throw InOutError(error);
    }
    m_committed = true;
    if (readOnly) {
        SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY);
        if (!backup.empty()) {
            SetFileAttributesW(backupPath.c_str(),
                               GetFileAttributesW(backupPath.c_str()) | FILE_ATTRIBUTE_READONLY);
        }
    }
}

}  // namespace brelvo
