// The exit codes of setup.exe and of the uninstaller, as the tools that deploy software read
// them. Where Windows Installer has a code of the same meaning it is used, so that a
// software-distribution system judges our programs as it judges any other installer.
#pragma once

enum TExitCode : int {
    ExitSuccess = 0,           // installed, or removed
    ExitCheckFailed = 2,       // a check before the run refused it; nothing was changed
    ExitUserCancelled = 1602,  // ERROR_INSTALL_USEREXIT: Exit, No, or the question declined
    ExitFatalError = 1603,     // ERROR_INSTALL_FAILURE: the failure path (rolled back)
    ExitBadCommandLine = 1639, // ERROR_INVALID_COMMAND_LINE
    ExitRestartNeeded = 3010   // ERROR_SUCCESS_REBOOT_REQUIRED: done once the machine restarts
};
