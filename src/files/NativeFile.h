#pragma once

#include <cstdint>
#include <string>

#include "ByteSink.h"
#include "ByteSource.h"
#include "FileSystem.h"

namespace brelvo {

// What tells whether another program changed a file: equal before and after only when nobody
// wrote to it, truncated it or replaced its content meanwhile.
struct FileSnapshot {
    FileSystem::FileId id;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // in the platform's units
    std::int64_t changed = 0;   // the inode's change time where the platform has one
    bool operator==(const FileSnapshot&) const = default;
};

// An open file of the operating system, unbuffered. Closed by the destructor when Close() was
// not reached (errors then go unreported).
class NativeFile : public ByteSource, public ByteSink {
public:
    // Opens an existing file for reading; others may read it meanwhile. On Windows others may
    // not write to it, rename or delete it while it is open.
    static NativeFile OpenForReading(const std::string& path);
    // Opens the file a conversion replaces, for reading, as the one conversion of it under way:
    // until it is closed, another conversion that opens the file, or the content that replaced
    // it, fails with kConversionRunning instead of touching it. Others may still read it; on
    // Windows they may not write to it, and second names of it may be removed or renamed.
    static NativeFile OpenForConversion(const std::string& path);
    // Creates a new file readable and writable by its owner only; fails when something already
    // stands under the path. It counts as under conversion, as OpenForConversion's file does.
    static NativeFile CreateNew(const std::string& path);

    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&&) = delete;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile() override;

    std::size_t Read(char* buffer, std::size_t size) override;
    void Write(const char* data, std::size_t size) override;
    FileSnapshot Snapshot() const;
    void Close();
    bool IsOpen() const { return m_handle != kClosed; }
    // The file descriptor or HANDLE, for the platform's own calls.
    std::intptr_t OsHandle() const { return m_handle; }

private:
    explicit NativeFile(std::intptr_t handle) : m_handle(handle) {}

    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t m_handle;
};

}  // namespace brelvo
