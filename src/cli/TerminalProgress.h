#pragma once

#include <cstdio>

#include "ProgressListener.h"

namespace brelvo {

// Shows the current file and block on a terminal line. Put a ProgressThrottle in front of it.
class TerminalProgress : public ProgressListener {
public:
    explicit TerminalProgress(std::FILE* stream) : m_stream(stream) {}

    void ProgressChanged(const Progress& progress) override;
    void ProgressSettled(const Progress&) override {}
    // Clears the line so that messages after it start on a clean one.
    void Finish();

private:
    std::FILE* m_stream;
    bool m_drawn = false;
};

}  // namespace brelvo
