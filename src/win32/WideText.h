#pragma once

#include <string>
#include <string_view>

namespace brelvo {

// Texts shown in the windows (captions, the status line, the box's text) are UTF-8 in the
// program and UTF-16 for Windows. A byte that is no part of a UTF-8 character is shown as the
// replacement character rather than dropped: what is shown is never a path to act on.
std::wstring WideText(std::string_view utf8);
// A control's text back to UTF-8.
std::string Utf8Text(std::wstring_view wide);

}  // namespace brelvo
