// The uninstaller's own texts: those of its errors and of its question about a locked file.
// The texts of the question and of the closing message come from the log's header.
#pragma once

// Caption of the boxes shown before a log is read.
inline constexpr const char* UninstallerCaption = "Uninstall";
inline constexpr const char* UsageText =
    "Usage: remvalo.exe \"<path of the uninstall log>\" [/S]\r\n\r\n"
    "Removes what an installation listed in its uninstall log.\r\n"
    "/S  silent: no question and no message; the outcome is the exit code.";
// Each with the log's path as its argument.
inline constexpr const char* LogMissingText = "The uninstall log \"%s\" does not exist.";
inline constexpr const char* LogUnreadableText = "The uninstall log \"%s\" cannot be read.";
inline constexpr const char* NotALogText = "The file \"%s\" is not an uninstall log. Nothing has been removed.";
// With the path of the file that could not be deleted.
inline constexpr const char* LockedFileText =
    "Could not remove the \"%s\" file. It seems likely that the file is used by one of the executing "
    "applications. Close all applications, except the uninstall program, and press the \"Retry\" button. "
    "If removing fails again press the \"Ignore\" button.";
