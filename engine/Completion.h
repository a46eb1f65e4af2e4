// The end of an installation run: the texts it shows (the final report after the finishing
// step, the data-read error of the failure path), whether the report and the post-install
// program are due, and the failure path's rollback of what the run put in place. The
// progress window shows the texts and starts the program; these only decide and compose.
#pragma once

#include <string>

#include "engine/RunState.h"
#include "profile/Profile.h"

// True when a file could not be updated or created, a shortcut failed or the program group
// could not be made: any of the report's four sections holds something.
bool RunHasProblems(const TRunState& state);

// The post-install program is configured, its file exists and the Run switch is on.
bool PostInstallProgramApplies(const TProductProfile& profile);

// The report of a finished run: the success text (with the shortcuts sentence and the
// post-install note where they apply) or the installed text with its problem sections and
// the advice.
std::string FinalReportText(const TProductProfile& profile, const TRunState& state);

// The report is shown when the run has problems, or always when FinalMessage is on.
bool ShowsFinalReport(const TProductProfile& profile, const TRunState& state);

// The failure path's message, naming the file of payload part currentPart (no folder).
std::string DataReadErrorText(const TProductProfile& profile, int currentPart);

// The failure path's rollback: deletes every file the run placed (state.PlacedFiles, a
// read-only one made writable first) and forgets them, removes the staging folder that the
// run created (never a folder that was there before), then InstallDir when it is empty,
// then in four passes every recorded CreateDirs folder that is empty. Nothing else is
// deleted, and every failure is ignored.
void UndoInstallation(TProductProfile& profile, TRunState& state);
