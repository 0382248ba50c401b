#pragma once

namespace brelvo {

// Ctrl-C, a closed terminal, logging out — SIGINT, SIGHUP and SIGTERM; on Windows Ctrl+C,
// Ctrl+Break and closing the console. The conversion in hand stops where stopping loses nothing
// (Interruption), and the program then ends the way the request asks for.
class StopRequests {
public:
    StopRequests();
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    // Readable once a stop is requested: an event loop watching it learns of the request while it
    // waits for other events, without waking up to look. -1 where there is none (Windows).
    int WakeDescriptor() const;

    // Ends the program as the request would have, had nothing held it: with the signal's own
    // default action (a shell shows 128 + the signal's number), or on Windows with the status of
    // a program ended by Ctrl+C. Returns when no stop was requested.
    void EndIfRequested();
};

}  // namespace brelvo
