#pragma once

#include <string>
#include <string_view>

namespace brelvo {

// Whether converting the file with these options would change it, found by converting it
// without writing anything. Throws InOutError when the file cannot be read.
bool AtrFileWouldChange(const std::string& path, std::string_view edgeOptions);

}  // namespace brelvo
