#pragma once

#include <string>

namespace brelvo {

// Puts a file's backup back in its place, through the same safe replace as a conversion: the
// content it replaces becomes the backup, so a restore can be undone by another. Throws
// InOutError: kNoBackup when the file has none; a failure leaves the file and its backup as
// they were.
void RestoreAtrFile(const std::string& path);

}  // namespace brelvo
