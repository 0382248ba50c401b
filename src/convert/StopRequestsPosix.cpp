#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "Interruption.h"
#include "StopRequests.h"

namespace brelvo {

namespace {

constexpr int kSignals[] = {SIGINT, SIGHUP, SIGTERM};

// The pipe whose reading end a request makes readable; -1 where it could not be made.
int g_wake[2] = {-1, -1};

// The call it interrupts sees errno as it left it.
void OnSignal(int signal) {
    const int savedErrno = errno;
    Interruption::Request(signal);
    if (g_wake[1] != -1) {
        const char byte = 1;
        // A full pipe is readable already; write() is safe in a signal handler.
        [[maybe_unused]] const auto written = ::write(g_wake[1], &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

// A signal ignored from the start stays ignored: nohup and background jobs ask for that. The
// system calls a signal interrupts go on (a read from a network file system would otherwise
// fail); the conversion stops at its next look at the request.
StopRequests::StopRequests() {
    if (::pipe(g_wake) == 0) {
        for (const int end : g_wake) {
            ::fcntl(end, F_SETFD, FD_CLOEXEC);
            ::fcntl(end, F_SETFL, O_NONBLOCK);
        }
    } else {
        g_wake[0] = g_wake[1] = -1;
    }
    for (const int signal : kSignals) {
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

StopRequests::~StopRequests() {
    for (const int signal : kSignals) {
        struct sigaction now {};
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == OnSignal) {
            std::signal(signal, SIG_DFL);
        }
    }
    for (int& end : g_wake) {
        if (end != -1) {
            ::close(end);
            end = -1;
        }
    }
}

int StopRequests::WakeDescriptor() const {
    return g_wake[0];
}

void StopRequests::EndIfRequested() {
    const int signal = Interruption::Signal();
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

}  // namespace brelvo
