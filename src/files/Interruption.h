#pragma once

namespace brelvo {

// A request from the user or the system to stop (Ctrl-C, a closed terminal, logging out).
// Conversions stop at the next point where stopping loses nothing: the file stays as it was and
// the new content goes, unless the new content is already on its way into the file's place,
// which then finishes first.
class Interruption {
public:
    // Asks for a stop; with the signal that asked, where there is one (POSIX), by which the
    // program then ends. Safe to call from a signal handler or a console control handler.
    static void Request(int signal = 0) noexcept;
    static bool Requested() noexcept;
    // The signal that asked for the stop, or 0.
    static int Signal() noexcept;
    // Throws InOutError(kInterrupted) once a stop is requested.
    static void ThrowIfRequested();
    // Takes a request back: a test's, once the test is over.
    static void Withdraw() noexcept;
};

}  // namespace brelvo
