#include "RewriteAtrFile.h"

#include "AtrRewriter.h"
#include "BytesOf.h"
#include "LineReader.h"
#include "LineWriter.h"

namespace brelvo {

namespace {

// Large enough that the file's write calls cost little next to converting the lines.
constexpr std::size_t kWriteBlock = 1 << 20;

}  // namespace

bool RewriteAtrFile(SafeReplace& replace, std::string_view edgeOptions, Progress& progress) {
    BytesOf<SafeReplace> bytes(replace);
    LineReader reader(bytes);
    LineWriter writer(bytes, kWriteBlock);
    const bool changed = AtrRewriter(edgeOptions, progress).Rewrite(reader, writer);
    writer.Flush();
    return changed;
}

}  // namespace brelvo
