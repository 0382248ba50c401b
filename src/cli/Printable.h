#pragma once

#include <string>
#include <string_view>

namespace brelvo {

// Text as it may be shown on a terminal: control characters (C0, DEL and the C1 range of
// UTF-8) are written as \xNN, so that a file name cannot move the cursor, retitle the window
// or clear the screen. Everything else, Japanese and bytes that are not UTF-8 included, stays.
std::string Printable(std::string_view text);

}  // namespace brelvo
