// Watching one run of the setup program for the demo: it is started, its main window and
// its progress window are announced the moment they are on screen (so that the demo
// script can photograph them while they are), message boxes are read out and answered,
// and the program's end is awaited.
//
// The conversation with the script, one line each way per event; standard output:
//   window NAME LEFT TOP WIDTH HEIGHT   a window is on screen (NAME main or progress, screen
//                                        pixels); the watch then waits for one line on
//                                        standard input, sent once the picture is taken
//   capture NAME ok|late                ok: the window was still on screen after the picture
//   missed NAME                         the window was gone before it could be announced
//   message TEXT                        a message box, answered with OK (line breaks as " / ")
//   exit CODE                           the setup program ended with this exit code
//   timeout WHAT                        it did not get that far in time and was ended
#pragma once

#include <string>

// Runs the setup program at setupPath (a Windows path) and watches it to its end. Returns 0
// when it ended by itself, 1 when it had to be ended.
int WatchSetup(const std::string& setupPath);
