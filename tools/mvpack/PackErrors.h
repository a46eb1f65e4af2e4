// The ways a packing run fails, told apart by the exit code: bad usage or input (a payload
// that cannot be read or named in an archive, too few files, a part too large), a failure
// to write the distribution folder, and an interruption (Ctrl-C, a termination request),
// after which the program ends as the interruption ends a program.
#pragma once

#include "platform/Exceptions.h"
#include "platform/Interrupts.h"

class EBadInput : public Exception { using Exception::Exception; };
class EWriteFailed : public Exception { using Exception::Exception; };
class EInterrupted : public Exception { using Exception::Exception; };

// Raises EInterrupted when an interruption came: called where the run can stop cleanly.
inline void StopIfInterrupted() {
    if (platform::InterruptRequested()) throw EInterrupted("interrupted");
}

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitWarnings = 1;
constexpr int ExitBadInput = 2;
constexpr int ExitWriteFailed = 3;
