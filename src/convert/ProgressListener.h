#pragma once

namespace brelvo {

class Progress;

// Told of every change of what the progress window shows, with the whole state. Called for
// every line read: put a ProgressThrottle in front of anything that draws.
class ProgressListener {
public:
    virtual ~ProgressListener() = default;
    virtual void ProgressChanged(const Progress& progress) = 0;
    // A point the user must see as it is (the end of a file, a failure): draw now.
    virtual void ProgressSettled(const Progress& progress) = 0;
};

}  // namespace brelvo
