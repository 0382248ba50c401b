#include "StopRequests.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#endif

#include "Interruption.h"

namespace brelvo {

#ifdef _WIN32
namespace {

HANDLE g_ended = nullptr;

// Runs on a thread of its own. A console that closes ends the process once this returns: it
// waits, within the few seconds Windows gives, for the conversion to clean up.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    Interruption::Request(static_cast<int>(event) + 1);
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(g_ended, 4000);
    }
    return TRUE;
}

}  // namespace

StopRequests::StopRequests() {
    g_ended = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

StopRequests::~StopRequests() {
    SetEvent(g_ended);
}

void StopRequests::EndIfRequested() {
    if (Interruption::Requested() != 0) {
        SetEvent(g_ended);
        ExitProcess(static_cast<UINT>(0xC000013A));  // STATUS_CONTROL_C_EXIT
    }
}
#else
namespace {

constexpr int kSignals[] = {SIGINT, SIGHUP, SIGTERM};

// The pipe whose reading end a request makes readable; -1 where it could not be made.
int g_wake[2] = {-1, -1};

void OnSignal(int signal) {
    Interruption::Request(signal);
    if (g_wake[1] != -1) {
        const char byte = 1;
        // A full pipe is readable already; write() is safe in a signal handler.
        [[maybe_unused]] const auto written = ::write(g_wake[1], &byte, 1);
    }
}

}  // namespace

// A signal ignored from the start stays ignored: nohup and background jobs ask for that.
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
    const int signal = Interruption::Requested();
    if (signal != 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}
#endif

}  // namespace brelvo
