// One run of the uninstaller on an uninstall log: it reads the log, asks whether to go on,
// deletes the listed files that the removal rules allow (RemovalRules.h), removes the folders
// they leave empty, then the log and its folders, and reports what stayed. Every box is
// skipped in a silent run, whose outcome is only its exit code.
#pragma once

#include <string>
#include <vector>

#include "uninstaller/CommandLine.h"

enum TUninstallExitCode : int {
    ExitAllRemoved = 0,
    ExitSomethingLeft = 1,
    ExitNotStarted = 2,  // bad command line, or no uninstall log: nothing touched
    ExitDeclined = 3     // the question answered No: nothing touched
};

// command.LogPath must be a full path; neverRemoved lists the system's folders that are never
// removed (RemovalRules.h).
int RunUninstaller(const TUninstallCommand& command, std::vector<std::string> neverRemoved);
