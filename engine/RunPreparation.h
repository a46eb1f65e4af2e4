// What the installation run settles before it reads the first payload part, and what the
// Install command settles before it opens the run: the placeholders of the profile's
// texts, the list of environment folders to leave out, and the arithmetic of the progress
// bar (each part 100 steps, each shortcut 5).
#pragma once

#include <string>
#include <vector>

#include "profile/Profile.h"

inline constexpr int StepsPerPart = 100;
inline constexpr int StepsPerShortcut = 5;

// Expands %InstallDir% in the post-install fields, the main program, the active CreateDirs, the shortcuts'
// target, arguments, working folder and folder (not the name) and the file types' folder;
// takes Params (%InstallDir%, then %STARTDIR%, then trimmed) as the post-install parameters
// when it is not empty.
void ExpandRunTexts(TProductProfile& profile);

// The progress bar: its maximum, and its position while part currentPart is at percent.
int ProgressMaximum(const TProductProfile& profile);
int ProgressPosition(int currentPart, int percent);

// The environment folders to leave out: the unchecked environments' identifiers, then the
// ExcludeDirEntries that name no environment; all upper-cased as the system's code page does.
// checked holds one mark per environment of the dialog's list.
std::vector<std::string> ExcludedEnvironmentsFor(const TProductProfile& profile, const std::vector<bool>& checked);
// The marks start-up gives the environments: every environment that ExcludeDirEntries does
// not name is checked (system letter case aside).
std::vector<bool> StartUpEnvironmentMarks(const TProductProfile& profile);
// The destination start-up proposes: /D= of the command line, else the override file's
// InstallDir, else ProgramFilesDir followed by DefaultDirName.
std::string ProposedDestination(const TProductProfile& profile);
