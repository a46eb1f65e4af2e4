// The end of an installation run: the texts it shows (the final report after the finishing
// step, the data-read error of the failure path) and whether the report and the
// post-install program are due. The run shows the texts and starts the program; these only
// decide and compose. (The failure path's rollback is the placement journal's.)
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
