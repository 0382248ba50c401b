#include "ConvertAtrFile.h"

#include "AtrRewriter.h"
#include "BytesOf.h"
#include "LineReader.h"
#include "LineWriter.h"

namespace brelvo {

namespace {

// Large enough that the file's write calls cost little next to converting the lines.
constexpr std::size_t kWriteBlock = 1 << 20;

}  // namespace

bool ConvertAtrFile(const std::string& path, std::string_view edgeOptions, bool makeBackup,
                    Progress& progress, ConversionTarget::BackupsMade* made) {
    progress.FileStarted(path);
    const ConversionTarget target = ConversionTarget::Check(path, makeBackup, made);
    SafeReplace replace(target);
    const bool changed = RewriteAtrFile(replace, edgeOptions, progress);
    replace.Commit(changed, makeBackup);
    if (makeBackup && made != nullptr) {
        made->push_back({FileSystem::Status(target.Backup(), false).id, replace.Result()});
    }
    return changed;
}

bool RewriteAtrFile(SafeReplace& replace, std::string_view edgeOptions, Progress& progress) {
    BytesOf<SafeReplace> bytes(replace);
    LineReader reader(bytes);
    LineWriter writer(bytes, kWriteBlock);
    const bool changed = AtrRewriter(edgeOptions, progress).Rewrite(reader, writer);
    writer.Flush();
    return changed;
}

}  // namespace brelvo
