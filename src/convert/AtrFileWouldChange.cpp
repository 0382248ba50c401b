#include "AtrFileWouldChange.h"

#include "AtrRewriter.h"
#include "BlockListener.h"
#include "ByteSink.h"
#include "BytesOf.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "NativeFile.h"

namespace brelvo {

namespace {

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
    BytesOf<NativeFile> bytes(file);
    Nowhere nowhere;
    Unwatched unwatched;
    LineReader reader(bytes);
    LineWriter writer(nowhere);
    return AtrRewriter(edgeOptions, unwatched).Rewrite(reader, writer);
}

}  // namespace brelvo
