#pragma once

#include <string>

namespace brelvo {

// Paths reach the core as UTF-8; Windows takes them as UTF-16. Converting explicitly keeps
// Japanese names intact whatever the system's code page.
std::wstring WidePath(const std::string& utf8);
// Back from what Windows hands over (a dropped or chosen name, a control's text) to UTF-8.
std::string Utf8Path(const std::wstring& wide);

}  // namespace brelvo
