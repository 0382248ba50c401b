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

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

bool HasAtrEnding(const std::string& name) {
    return name.size() >= 4 && SameIgnoringAsciiCase(std::string_view(name).substr(name.size() - 4), ".atr");
}

}  // namespace brelvo::FilePath
