// The two ways a packing run fails, told apart by the exit code: bad usage or input (a
// payload that cannot be read or named in an archive, too few files, a part too large) and
// a failure to write the distribution folder.
#pragma once

#include "platform/Exceptions.h"

class EBadInput : public Exception { using Exception::Exception; };
class EWriteFailed : public Exception { using Exception::Exception; };

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitWarnings = 1;
constexpr int ExitBadInput = 2;
constexpr int ExitWriteFailed = 3;
