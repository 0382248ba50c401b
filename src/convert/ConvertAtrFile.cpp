#include "ConvertAtrFile.h"

#include "AtrRewriter.h"
#include "LineReader.h"
#include "LineWriter.h"
#include "NativeFile.h"
#include "ReplacementFile.h"

namespace brelvo {

namespace {

// Large enough that the file's write calls cost little next to converting the lines.
constexpr std::size_t kWriteBlock = 1 << 20;

}  // namespace

void ConvertAtrFile(const std::string& path, std::string_view edgeOptions, bool makeBackup,
                    Progress& progress, BackupsMade* made) {
    const ConversionTarget target = CheckTarget(path, makeBackup, made);
    NativeFile input = NativeFile::OpenForConversion(path);
    ReplacementFile output(path);
    // Taken once the leftovers of a stopped conversion are gone: removing a second name of the
    // file changes it as far as the snapshot can tell.
    const FileSnapshot before = input.Snapshot();
    {
        LineReader reader(input);
        LineWriter writer(output, kWriteBlock);
        progress.FileStarted(path);
        AtrRewriter(edgeOptions, progress).Rewrite(reader, writer);
        writer.Flush();
    }
    output.Commit(input, before, makeBackup ? target.backup : std::string());
    if (input.IsOpen()) {
        input.Close();
    }
    if (makeBackup && made != nullptr) {
        made->push_back(target.entry);
    }
}

}  // namespace brelvo
