#include "WideText.h"

#include <windows.h>

namespace brelvo {

std::wstring WideText(std::string_view utf8) {
    const int bytes = static_cast<int>(utf8.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, nullptr, 0)), L'\0');
    if (!wide.empty()) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), bytes, wide.data(), static_cast<int>(wide.size()));
    }
    return wide;
}

std::string Utf8Text(std::wstring_view wide) {
    const int characters = static_cast<int>(wide.size());
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), characters,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    if (!utf8.empty()) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), characters, utf8.data(), static_cast<int>(utf8.size()),
                            nullptr, nullptr);
    }
    return utf8;
}

}  // namespace brelvo
