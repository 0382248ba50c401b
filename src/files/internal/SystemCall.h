#pragma once

#include <cerrno>

namespace brelvo {

// A POSIX call made again while a signal interrupts it (EINTR, as a network or FUSE file system
// reports a call cut short): a stop is looked at where stopping loses nothing, and an
// interrupted call is never reported as a failure.
template <typename Call>
auto Uninterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace brelvo
