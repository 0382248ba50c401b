#pragma once

#include <string>
#include <string_view>

namespace brelvo {

// Text is UTF-8 in the program, paths and the windows' texts alike; Windows takes and hands over
// UTF-16. Converting explicitly keeps Japanese names intact whatever the system's code page. A
// byte that is no part of a UTF-8 character (or half of a UTF-16 pair) becomes the replacement
// character rather than being dropped.
std::wstring WideText(std::string_view utf8);
// Back from what Windows hands over (a dropped or chosen name, a control's text) to UTF-8.
std::string Utf8Text(std::wstring_view wide);

}  // namespace brelvo
