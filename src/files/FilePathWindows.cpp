#include "FilePath.h"

namespace brelvo::FilePath {

bool FollowsWindowsNames() {
    return true;
}

}  // namespace brelvo::FilePath
