#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelvo {

// The local files named in a dropped text/uri-list, as the bytes of their names. The names come
// from the percent-encoding itself, never through a decoded string, so that a name that is not
// UTF-8 (a Shift-JIS name from an old archive) still names its file. Remote and non-file
// addresses and comment lines are left out.
std::vector<std::string> LocalFilesFromUriList(std::string_view uriList);

}  // namespace brelvo
