#pragma once

#include <cstdint>

namespace brelvo {

// Follows the rewriter through a file: each block as it begins, each line read in it, and its
// end. Called for every line: keep the work per line small.
class BlockListener {
public:
    virtual ~BlockListener() = default;
    // Block numbers count the file's blocks from 1.
    virtual void BlockStarted(std::uint64_t number) = 0;
    virtual void LineRead() = 0;
    virtual void BlockEnded() = 0;
};

}  // namespace brelvo
