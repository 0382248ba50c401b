#pragma once

#include <cstdint>
#include <string>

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
    // The same content as far as a look can tell: a second name made or removed changes only
    // the change time.
    bool SameContent(const FileSnapshot& other) const {
        return id == other.id && size == other.size && modified == other.modified;
    }
};

// An open file of the operating system, unbuffered. Closed by the destructor when Close() was
// not reached (errors then go unreported).
class NativeFile {
public:
    enum class Lock { kTaken, kHeldElsewhere, kNotSupported };

    // Opens an existing file for reading; others may read it meanwhile. On Windows others may
    // not write to it, rename or delete it while it is open. Only a file: a folder is refused with
    // kIsAFolder, a device or a pipe with kAccessDenied, without waiting for a writer.
    static NativeFile OpenForReading(const std::string& path);
    // Opens the file a conversion replaces, for reading; others may read it meanwhile. On
    // Windows they may not write to it while it is open, and second names of it may be removed.
    static NativeFile OpenForConversion(const std::string& path);
    // Creates a new file readable and writable by its owner only, and locks it; fails with
    // kFileExists when something already stands under the path. Under Wine, whose files take
    // their Unix permissions from the access list they are created with, the new file is
    // created with `accessLike`'s. On Windows it goes when the program ends, however it ends,
    // until it is renamed or closed with Close(); elsewhere the next conversion removes it.
    static NativeFile CreateNew(const std::string& path, const NativeFile* accessLike = nullptr);

    NativeFile(NativeFile&& other) noexcept;
    NativeFile& operator=(NativeFile&&) = delete;
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    ~NativeFile();

    // Takes the lock by which conversions of one file take turns, without waiting. It holds
    // until the file is closed.
    Lock TryLock();

    std::size_t Read(char* buffer, std::size_t size);
    void Write(const char* data, std::size_t size);
    // Puts the file's content and its size on the disk.
    void Flush();
    // Puts the data written so far on the disk, without the times: all a flush during the
    // writing needs.
    void FlushData();
    // Puts what others wrote to a file opened only for reading on the disk (a file copied in
    // just before, not yet written back). Windows flushes only through a handle that may write:
    // there the file is let go for the moment of the flush and held again as it was (its lock
    // too), failing with kFileChanged when it changed meanwhile. False where no handle that may
    // write can be had (a read-only file on Windows).
    bool TryFlush();
    // Puts everything written to the file system holding this file on the disk, other files'
    // too, in one flush. False where the system has no such flush (it then flushes nothing).
    bool FlushFileSystem();
    FileSnapshot Snapshot() const;
    FileSystem::FileId Id() const { return Snapshot().id; }

    // Writes this file's whole content to `to`.
    void CopyContentTo(NativeFile& to) const;
    // Gives `to` what this file grants and to whom: owner, group and mode, extended attributes
    // (access lists among them) on POSIX systems; the access list and the attributes (read-only,
    // hidden...) on Windows. What cannot be kept is refused (kOwnerNotKept, kGroupNotKept,
    // kAttributeNotKept): nobody gains access the file did not give, nor loses what it gave.
    void CopyAccessTo(NativeFile& to) const;

    // Gives the open file the name, in its folder, replacing what stood there, in one step.
    void RenameTo(const std::string& name);
    // Removes the open file's name, when it still names this file, and closes it.
    void RemoveAndClose();

    void Close();
    bool IsOpen() const { return m_handle != kClosed; }
    const std::string& Path() const { return m_path; }
    // The file descriptor or HANDLE, for the platform's own calls.
    std::intptr_t OsHandle() const { return m_handle; }

private:
    NativeFile(std::intptr_t handle, std::string path) : m_handle(handle), m_path(std::move(path)) {}

    static constexpr std::intptr_t kClosed = -1;
    std::intptr_t m_handle;
    std::string m_path;
    bool m_goesAtExit = false;  // a new file the system removes when its last handle closes
    bool m_locked = false;      // TryLock took the lock
};

}  // namespace brelvo
