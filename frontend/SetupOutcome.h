// How a run of setup.exe ends for whoever started it: the exit code that deployment tools
// judge it by, and the run log. A silent run answers every message box itself and logs what
// the box said; a run with /LOG shows its boxes and logs them as well. The log is written as
// the run goes: to the path of /LOG from the start and, once a silent installation run has
// prepared its folders, beside the uninstall log, where the uninstall log lists it so that
// removal takes it along.
#pragma once

#include <string>

#include "engine/ExitCodes.h"
#include "engine/RunLog.h"
#include "profile/Profile.h"

struct TSetupOutcome {
    // Until something else decides, the user has left the program (Exit, Esc, the close box).
    TExitCode ExitCode = ExitUserCancelled;
    TRunLog Log;
    bool Logging = false;
};

TSetupOutcome& SetupOutcome();

// Called once the override file and the command line are known: takes over the message
// boxes of a silent run, or logs them when /LOG asks for a log, and starts the file of /LOG.
// False when that file cannot be written: nothing may be installed then.
bool StartRunLog(const TProductProfile& profile);
// The text that says so.
std::string RunLogUnwritableText(const TProductProfile& profile);
// Adds an entry when the run keeps a log.
void LogRunEntry(const std::string& text);
// At the end of the program: the exit code's entry. Nothing without a log.
void FinishRunLog(const TProductProfile& profile);
