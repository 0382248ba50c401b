#include "FilePath.h"

#include <algorithm>

namespace brelvo::FilePath {

bool IsSeparator(char c) {
    return c == '/' || (c == '\\' && FollowsWindowsNames());
}

std::size_t NameStart(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) {
            return i;
        }
    }
    return 0;
}

std::string_view NameOf(std::string_view path) {
    return path.substr(NameStart(path));
}

std::string FolderOf(std::string_view path) {
    std::size_t end = NameStart(path);
    if (end == 0) {
        return ".";
    }
    // "a/b" gives "a", "/b" gives "/", "C:\b" gives "C:\".
    const bool root = end == 1 || (end == 3 && path[1] == ':');
    if (!root) {
        --end;
    }
    return std::string(path.substr(0, end));
}

bool HasAtrEnding(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    constexpr std::string_view kAtr = ".atr";
    const std::string_view ending = std::string_view(name).substr(name.size() - 4);
    return std::equal(ending.begin(), ending.end(), kAtr.begin(), [](char c, char expected) {
        return (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == expected;
    });
}

}  // namespace brelvo::FilePath
