// The uninstaller's own texts: those of its errors, of its question about a locked file and
// of the files left for the restart. The texts of the question and of the closing message
// come from the log's header.
#pragma once

// Caption of the boxes shown before a log is read.
inline constexpr const char* UninstallerCaption = "Uninstall";
inline constexpr const char* UsageText =
    "Usage: remvalo.exe \"<path of the uninstall log>\" [/S] [/LOG=<path>]\r\n\r\n"
    "Removes what an installation listed in its uninstall log.\r\n"
    "/S  silent: no question and no message; the outcome is the exit code, and what would have "
    "been shown goes to remvalo.log in the temporary folder.\r\n"
    "/LOG=<path>  that log written to this file as well.";
// Each with the log's path as its argument.
inline constexpr const char* LogMissingText = "The uninstall log \"%s\" does not exist.";
inline constexpr const char* LogUnreadableText = "The uninstall log \"%s\" cannot be read.";
inline constexpr const char* NotALogText = "The file \"%s\" is not an uninstall log. Nothing has been removed.";
// With the path of the file that could not be deleted.
inline constexpr const char* LockedFileText =
    "Could not remove the \"%s\" file. It seems likely that the file is used by one of the executing "
    "applications. Close all applications, except the uninstall program, and press the \"Retry\" button. "
    "If removing fails again press the \"Ignore\" button.";
// Heading of the files in use that Windows deletes when it restarts.
inline constexpr const char* AtRestartHeading = "The following files are in use and will be removed when Windows restarts:";
// Closes the report when files stay that could not even be left for the restart.
inline constexpr const char* LogKeptText =
    "The uninstall log has been kept with the files that stay: run the uninstall again to remove them.";
// The run log's first line, with the log's title and path, and its last, with the exit code.
inline constexpr const char* RunLogStartText = "%s: uninstall log \"%s\".";
inline constexpr const char* RunLogExitText = "Exit code %s.";
