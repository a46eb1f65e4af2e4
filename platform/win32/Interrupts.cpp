// Interruptions on Windows: a console control handler notes Ctrl-C and Ctrl-Break and tells
// the system that they are handled. For a closed console, a log-off or a shut-down the
// system ends the process once the handler returns, so the handler waits there (the
// system grants some seconds) while the program cleans up and ends itself.
#include "platform/Interrupts.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

// The exit code of a console program ended by Ctrl-C (NTSTATUS STATUS_CONTROL_C_EXIT).
constexpr UINT ControlCExitCode = 0xC000013AU;

std::atomic<bool> noted{false};

BOOL WINAPI NoteControlEvent(DWORD event) {
    noted.store(true);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
    Sleep(INFINITE);  // the program ends itself once it has cleaned up
    return TRUE;
}

}  // namespace

void CatchInterrupts() { SetConsoleCtrlHandler(NoteControlEvent, TRUE); }

bool InterruptRequested() { return noted.load(); }

void EndAsInterrupted() { ExitProcess(ControlCExitCode); }

}  // namespace platform
