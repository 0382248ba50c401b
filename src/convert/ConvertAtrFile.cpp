#include "ConvertAtrFile.h"

#include "AtrRewriter.h"
#include "ByteSink.h"
#include "ByteSource.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "SafeReplace.h"

namespace brelvo {

namespace {

// Large enough that the file's write calls cost little next to converting the lines.
constexpr std::size_t kWriteBlock = 1 << 20;

// The rewriter reads the file and writes its new content through these.
class OriginalBytes : public ByteSource {
public:
    explicit OriginalBytes(SafeReplace& replace) : m_replace(replace) {}
    std::size_t Read(char* buffer, std::size_t size) override { return m_replace.Read(buffer, size); }

private:
    SafeReplace& m_replace;
};

class NewBytes : public ByteSink {
public:
    explicit NewBytes(SafeReplace& replace) : m_replace(replace) {}
    void Write(const char* data, std::size_t size) override { m_replace.Write(data, size); }

private:
    SafeReplace& m_replace;
};

}  // namespace

void ConvertAtrFile(const std::string& path, std::string_view edgeOptions, bool makeBackup,
                    Progress& progress, ConversionTarget::BackupsMade* made) {
    const ConversionTarget target = ConversionTarget::Check(path, makeBackup, made);
    SafeReplace replace(target);
    bool changed = false;
    {
        OriginalBytes original(replace);
        NewBytes converted(replace);
        LineReader reader(original);
        LineWriter writer(converted, kWriteBlock);
        progress.FileStarted(path);
        changed = AtrRewriter(edgeOptions, progress).Rewrite(reader, writer);
        writer.Flush();
    }
    replace.Commit(changed, makeBackup);
    if (makeBackup && made != nullptr) {
        made->push_back({FileSystem::Status(target.Backup(), false).id, replace.Result()});
    }
}

}  // namespace brelvo
