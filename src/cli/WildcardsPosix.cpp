#include "Wildcards.h"

namespace brelvo {

std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments) {
    return arguments;
}

}  // namespace brelvo
