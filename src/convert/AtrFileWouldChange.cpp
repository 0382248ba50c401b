#include "AtrFileWouldChange.h"

#include "AtrRewriter.h"
#include "BlockListener.h"
#include "ByteSink.h"
#include "BytesOf.h"
#include "Interruption.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "NativeFile.h"

namespace brelvo {

namespace {

class Nowhere : public ByteSink {
public:
    void Write(const char*, std::size_t) override {}
};

// The file's bytes until a stop is requested: a check of large files answers it at once.
class StoppableReading {
public:
    explicit StoppableReading(NativeFile& file) : m_file(file) {}
    std::size_t Read(char* buffer, std::size_t size) {
        Interruption::ThrowIfRequested();
        return m_file.Read(buffer, size);
    }
    void Write(const char*, std::size_t) {}

private:
    NativeFile& m_file;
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
    StoppableReading reading(file);
    BytesOf<StoppableReading> bytes(reading);
    Nowhere nowhere;
    Unwatched unwatched;
    LineReader reader(bytes);
    LineWriter writer(nowhere);
    return AtrRewriter(edgeOptions, unwatched).Rewrite(reader, writer);
}

}  // namespace brelvo
