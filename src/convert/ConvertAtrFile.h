#pragma once

#include <string>
#include <string_view>

#include "Backup.h"
#include "Progress.h"

namespace brelvo {

// Converts one attribute file in place. The converted lines go to a new file beside it, which
// replaces the file in one atomic rename once it is on the disk; with makeBackup the previous
// content becomes the backup, otherwise no backup is made and an earlier one is left alone.
// At every instant the file's name holds its complete previous or its complete converted
// content. Throws InOutError: refusals (see CheckTarget) and failures before the rename leave
// the file exactly as it was; a file that another program changed meanwhile is not replaced.
// With `made`, backups this run made already are refused as backup names, and the new one is
// added.
void ConvertAtrFile(const std::string& path, std::string_view edgeOptions, bool makeBackup,
                    Progress& progress, BackupsMade* made = nullptr);

}  // namespace brelvo
