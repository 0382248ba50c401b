#pragma once

namespace brelvo {

// A request from the user or the system to stop (Ctrl-C, a closed terminal, logging out).
// Conversions stop at the next point where stopping loses nothing: the file stays as it was and
// the new content goes, unless the new content is already on its way into the file's place,
// which then finishes first.
class Interruption {
public:
    // Safe to call from a signal handler or a console control handler.
    static void Request(int reason) noexcept;
    // The reason given (a signal number), or 0.
    static int Requested() noexcept;
    // Throws InOutError(kInterrupted) once a stop is requested.
    static void ThrowIfRequested();
};

}  // namespace brelvo
