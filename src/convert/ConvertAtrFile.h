#pragma once

#include <string>
#include <string_view>

#include "ConversionTarget.h"
#include "Progress.h"
#include "SafeReplace.h"

namespace brelvo {

// Converts one attribute file in place. The converted lines go to a new file beside it, which
// takes the file's name in one step once it is on the disk (SafeReplace); with makeBackup the
// previous content becomes the backup, otherwise no backup is made and an earlier one is left
// alone. A file the conversion would not change keeps its content and its backup; returns
// whether it changed. Throws InOutError: refusals (ConversionTarget::Check) and failures before
// the new content took the name leave the file and its backup exactly as they were; a file that
// another program changed meanwhile is not replaced. With `made`, backups this run made already
// are refused as backup names for other files, and the new one is added.
bool ConvertAtrFile(const std::string& path, std::string_view edgeOptions, bool makeBackup,
                    Progress& progress, ConversionTarget::BackupsMade* made = nullptr);

// Writes the conversion of the file the replace holds as its new content, telling the progress
// of each block. Returns whether it differs from the file.
bool RewriteAtrFile(SafeReplace& replace, std::string_view edgeOptions, Progress& progress);

}  // namespace brelvo
