#include "FilePath.h"

namespace brelvo::FilePath {

bool FollowsWindowsNames() {
    return false;
}

}  // namespace brelvo::FilePath
