#pragma once

#include <windows.h>

#include <stdexcept>

namespace brelvo {

// A call to Windows that failed where the program cannot go on without it (a window class, a
// window, a font at start): carries the system's own text for the error code, in the user's
// language.
class SystemError : public std::runtime_error {
public:
    explicit SystemError(DWORD code);
    // The error of the last failed call; one that left no code is taken as a missing window.
    static SystemError Last();

    DWORD Code() const { return m_code; }

private:
    DWORD m_code;
};

}  // namespace brelvo
