#include <windows.h>

#include <algorithm>
#include <memory>

#include "CommandLine.h"
#include "FilePath.h"
#include "WideText.h"
#include "Wildcards.h"

namespace brelvo {

namespace {

std::vector<std::string> Matches(const std::string& argument) {
    const std::size_t nameStart = FilePath::NameStart(argument);
    const std::string folder = argument.substr(0, nameStart);
    const std::string pattern = argument.substr(nameStart);
    std::vector<std::string> names;
    WIN32_FIND_DATAW found{};
    // Every entry of the folder, matched here: Windows' own matching also looks at the short
    // 8.3 names, so that "*.atr" would take "a.atrx".
    const HANDLE search = FindFirstFileW(WideText(folder + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // Closed however the listing ends: a name that cannot be held ends it with a throw.
        const std::unique_ptr<void, decltype(&FindClose)> closing(search, &FindClose);
        do {
            const std::string name = Utf8Text(found.cFileName);
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && MatchesWildcard(pattern, name)) {
                names.push_back(name);
            }
        } while (FindNextFileW(search, &found) != 0);
    }
    std::sort(names.begin(), names.end());
    for (std::string& name : names) {
        name = folder + name;
    }
    return names;
}

}  // namespace

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    for (const std::string& argument : arguments) {
        if (FilePath::NameOf(argument).find_first_of("*?") == std::string_view::npos) {
            files.push_back(argument);
            continue;
        }
        const std::vector<std::string> matches = Matches(argument);
        if (matches.empty()) {
            throw UsageError(UsageError::Problem::NoMatch, argument);
        }
        files.insert(files.end(), matches.begin(), matches.end());
    }
    return files;
}

}  // namespace brelvo
