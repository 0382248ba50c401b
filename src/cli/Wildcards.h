#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brelvo {

// Whether a file name matches a pattern of the Windows command line: "*" any run of
// characters, "?" any one character, ASCII letters without regard to case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

// The file names in place of each argument whose name has a wildcard, as Windows programs
// expand them themselves: the files (not folders) of its folder that match, sorted by name, the
// folder written as given. Throws UsageError when one matches nothing. Elsewhere the shell
// has expanded them: the arguments stay as they are.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);

}  // namespace brelvo
