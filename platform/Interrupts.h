// Interruptions of a command-line tool: Ctrl-C, Ctrl-Break and a request to terminate (on
// POSIX SIGINT, SIGTERM and SIGHUP; on Windows the console's control events). Once caught,
// they no longer end the program at once: they are noted, the program looks at the note
// where it can stop cleanly, removes what it made, and then ends as the interruption would
// have ended it.
#pragma once

namespace platform {

// From now on, interruptions are noted instead of ending the program.
void CatchInterrupts();
// Whether an interruption came since CatchInterrupts (safe on any thread).
bool InterruptRequested();
// Ends the program as the noted interruption ends a program that does not catch it (on POSIX
// death by the signal, so that a shell sees exit status 128 plus its number; on Windows exit
// code STATUS_CONTROL_C_EXIT).
[[noreturn]] void EndAsInterrupted();

}  // namespace platform
