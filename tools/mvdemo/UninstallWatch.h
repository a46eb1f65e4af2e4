// Watching the uninstaller for the demo: it is started the way the "Morvane Uninstall"
// shortcut starts it (the shortcut's target, arguments and working folder), its question
// and its final message are announced for their pictures, read out and answered (Yes, then
// OK), and its end is awaited.
//
// Besides the lines of SetupWatch.h (window, capture, missed, message, exit, timeout):
//   start TARGET ARGUMENTS              what the shortcut starts
//   said NAME TEXT                      the text of a box announced as window NAME
//                                        (uninstall-question, uninstall-final)
#pragma once

#include <string>

// Runs what the shortcut at linkPath (a Windows path) starts and watches it to its end.
// Returns 0 when it ended by itself, 1 when the shortcut could not be read or the program
// had to be ended.
int WatchUninstall(const std::string& linkPath);
// Runs what the shortcut at linkPath starts, as the shell would, and waits for its end, for
// as long as the person at the screen takes; says start and exit as above. Returns 1 when the
// shortcut cannot be read or its target cannot be started, else 0.
int RunShortcut(const std::string& linkPath);
