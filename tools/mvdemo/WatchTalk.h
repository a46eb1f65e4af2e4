// The watches' side of the conversation with the demo script: one line on standard output
// per event, and the pause while the script photographs a window (see SetupWatch.h).
#pragma once

#include <string>

#include "platform/FormDriver.h"

// One line to the script.
void Say(const std::string& line);
// A message text on one line: each line break becomes " / ".
std::string OneLine(const std::string& text);
// Announces the window (window NAME LEFT TOP WIDTH HEIGHT) once it has had the time to paint
// itself, waits until the script has taken its picture, and says whether it was still on
// screen then (capture NAME ok|late); says missed NAME when it was gone before.
void Photograph(const std::string& name, platform::driver::Window window);
// The end of a watch that waited in vain for waitedFor: a program that has ended by itself
// reports its exit (0); otherwise says timeout WAITEDFOR (1). A stuck program is ended when
// its TProgram goes.
int GiveUp(const platform::driver::TProgram& program, const std::string& waitedFor);
