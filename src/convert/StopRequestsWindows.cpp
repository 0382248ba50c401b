#include <windows.h>

#include "Interruption.h"
#include "StopRequests.h"

namespace brelvo {

namespace {

HANDLE g_ended = nullptr;

// How long a closing console, logging off or shutting down waits for the conversion to clean
// up: Windows ends the process 5 seconds after the event.
constexpr DWORD kCleanUpWait = 4500;

// Runs on a thread of its own. A console that closes ends the process once this returns: it
// waits, within the time Windows gives, for the conversion to clean up.
BOOL WINAPI OnConsoleEvent(DWORD event) {
    Interruption::Request();
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT) {
        WaitForSingleObject(g_ended, kCleanUpWait);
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
    SetConsoleCtrlHandler(OnConsoleEvent, FALSE);
    CloseHandle(g_ended);
    g_ended = nullptr;
}

// Windows has no signals to wake an event loop with.
int StopRequests::WakeDescriptor() const {
    return -1;
}

void StopRequests::EndIfRequested() {
    if (Interruption::Requested()) {
        SetEvent(g_ended);
        ExitProcess(static_cast<UINT>(0xC000013A));  // STATUS_CONTROL_C_EXIT
    }
}

}  // namespace brelvo
