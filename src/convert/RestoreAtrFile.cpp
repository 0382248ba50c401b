#include "RestoreAtrFile.h"

#include <vector>

#include "ConversionTarget.h"
#include "InOutError.h"
#include "NativeFile.h"
#include "SafeReplace.h"

namespace brelvo {

void RestoreAtrFile(const std::string& path) {
    const ConversionTarget target = ConversionTarget::Check(path, true, nullptr);
    if (FileSystem::Status(target.Backup(), true).error != 0) {
        throw InOutError(InOutError::kNoBackup, target.Backup());
    }
    NativeFile backup = NativeFile::OpenForReading(target.Backup());
    SafeReplace replace(target);
    std::vector<char> buffer(1 << 20);
    while (const std::size_t read = backup.Read(buffer.data(), buffer.size())) {
        replace.Write(buffer.data(), read);
    }
    // A backup that is a second name of the file (a conversion stopped after making it) holds
    // the file's own content: nothing to do. The backup is let go first: on Windows an open
    // file cannot be renamed.
    const bool changed = backup.Id() != target.Contents();
    backup.Close();
    replace.Commit(changed, true);
}

}  // namespace brelvo
