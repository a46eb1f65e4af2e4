// One run of the uninstaller on an uninstall log: it reads the log, asks whether to go on,
// deletes the listed files that the removal rules allow (RemovalRules.h), leaves those in use
// to be deleted when Windows restarts, removes the folders they leave empty, then the log
// and its folders and the installation's entry in the list of installed programs, and reports
// what stayed. A file that can neither be deleted nor left for the restart keeps the log,
// rewritten with just what stays (and with it the entry), so that a second run finishes the
// removal. Every box is skipped in a silent run; what they would have said goes to the
// run's log either way. The exit codes are those of engine/ExitCodes.h:
//   ExitSuccess         everything listed is gone
//   ExitRestartNeeded   everything else is gone; files in use go when Windows restarts
//   ExitFatalError      something listed stays (in use, refused by the rules, or an error)
//   ExitUserCancelled   the question answered No: nothing touched
//   ExitCheckFailed     no uninstall log at the path (missing, unreadable, not a log): nothing touched
//   ExitBadCommandLine  (remvalo.exe's entry) the arguments are not valid: nothing touched
#pragma once

#include <string>
#include <vector>

#include "engine/ExitCodes.h"
#include "engine/RunLog.h"
#include "uninstaller/CommandLine.h"

// command.LogPath must be a full path; neverRemoved lists the system's folders that are never
// removed (RemovalRules.h). Each message of the run is added to runLog.
int RunUninstaller(const TUninstallCommand& command, std::vector<std::string> neverRemoved, TRunLog& runLog);
