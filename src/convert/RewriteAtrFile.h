#pragma once

#include <string_view>

#include "Progress.h"
#include "SafeReplace.h"

namespace brelvo {

// Writes the conversion of the file the replace holds as its new content, telling the progress
// of each block. Returns whether it differs from the file.
bool RewriteAtrFile(SafeReplace& replace, std::string_view edgeOptions, Progress& progress);

}  // namespace brelvo
