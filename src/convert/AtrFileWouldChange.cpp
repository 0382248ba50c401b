#include "AtrFileWouldChange.h"

#include "AtrRewriter.h"
#include "BlockListener.h"
#include "ByteSink.h"
#include "ByteSource.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "NativeFile.h"

namespace brelvo {

namespace {

class FileBytes : public ByteSource {
public:
    explicit FileBytes(NativeFile& file) : m_file(file) {}
    std::size_t Read(char* buffer, std::size_t size) override { return m_file.Read(buffer, size); }

private:
    NativeFile& m_file;
};

class Nowhere : public ByteSink {
public:
    void Write(const char*, std::size_t) override {}
};

class Unwatched : public BlockListener {
public:
    void BlockStarted(std::uint64_t) override {}
    void LineRead() override {}
    void BlockEnded() override {}
};

}  // namespace

bool AtrFileWouldChange(const std::string& path, std::string_view edgeOptions) {
    NativeFile file = NativeFile::OpenForReading(path);
    FileBytes bytes(file);
    Nowhere nowhere;
    Unwatched unwatched;
    LineReader reader(bytes);
    LineWriter writer(nowhere);
    return AtrRewriter(edgeOptions, unwatched).Rewrite(reader, writer);
}

}  // namespace brelvo
