// The shortcuts that an installation made, as the demo prints them: for each shortcut file
// its path, then the target, the arguments and the working folder it holds.
#pragma once

#include <string>
#include <vector>

// Prints each shortcut (Windows paths); returns 0 when all could be read, 1 otherwise.
int PrintShortcuts(const std::vector<std::string>& linkPaths);
