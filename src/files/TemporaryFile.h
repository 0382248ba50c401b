#pragma once

#include <string>
#include <string_view>

#include "BackgroundFlush.h"
#include "NativeFile.h"

namespace brelvo {

// A new file beside another, under a name no other file or conversion has: "." + the file's
// name + "~brelvo." + a random part + "." + kind. Readable by its owner only, and locked, while
// it is written, and put on the disk while it is written (BackgroundFlush). Destroyed before it
// took another name, it is removed.
class TemporaryFile {
public:
    // With accessLike, the file whose access the new one will get (see NativeFile::CreateNew).
    TemporaryFile(const std::string& beside, std::string_view kind, const NativeFile* accessLike = nullptr);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // What every temporary name holds, after the file's own name.
    static constexpr std::string_view kMark = "~brelvo.";
    // What every temporary name beside the file begins with.
    static std::string Prefix(const std::string& beside);
    // A temporary name beside the file for something else than a new file.
    static std::string NewName(const std::string& beside, std::string_view kind);
    // The kind a name beside the file was given by NewName, or empty for any other name: one
    // that merely begins alike is not a conversion's.
    static std::string_view KindOf(const std::string& beside, std::string_view path);

    void Write(const char* data, std::size_t size) {
        m_file.Write(data, size);
        m_flush.Written(size);
    }
    // Puts everything written on the disk. Fails with the error a flush during the writing met.
    void Flush() {
        m_flush.Finish();
        m_file.Flush();
    }
    // Ends the flushes made while writing (failing with the error one met), leaving the rest to
    // Flush or to a flush of the whole file system.
    void FinishFlushes() { m_flush.Finish(); }
    std::uint64_t Size() const { return m_flush.Written(); }

    // The file takes the name, replacing what stood there, in one step, and keeps it: it is
    // no longer removed.
    void TakeName(const std::string& name) {
        m_file.RenameTo(name);
        m_named = true;
    }

    // Puts the file on the disk and closes it, leaving its name to the caller.
    void Keep() {
        Flush();
        m_file.Close();
        m_named = true;
    }

    // Removes the file now rather than when it is destroyed: a folder flushed after this holds no
    // trace of it.
    void Discard() {
        if (!m_named) {
            m_flush.Stop();
            m_file.RemoveAndClose();
            m_named = true;
        }
    }

    NativeFile& File() { return m_file; }
    const std::string& Name() const { return m_name; }
    const FileSystem::FileId& Id() const { return m_id; }

private:
    std::string m_name;
    NativeFile m_file;
    BackgroundFlush m_flush{[this] { m_file.FlushData(); }};
    FileSystem::FileId m_id;
    bool m_named = false;
};

}  // namespace brelvo
