// Starting another program through the shell, as the end of an installation does with the
// product's post-install program. Windows only.
#pragma once

#include <string>

namespace platform {

// How the started program's window appears.
inline constexpr int ProgramShowNormal = 0;
inline constexpr int ProgramShowMaximized = 1;
inline constexpr int ProgramShowMinimized = 2;
inline constexpr int ProgramShowMinimizedInactive = 3;  // minimised, without taking the focus
// Any other mode starts the program hidden.

// Starts file (a program, or a document through its default action) with the parameters in
// the working folder (empty: the current one) and does not wait for it. True when the shell
// started it.
bool RunProgram(const std::string& file, const std::string& parameters, const std::string& folder, int mode);

}  // namespace platform
