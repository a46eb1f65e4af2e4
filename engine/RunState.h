// What one installation run gathers while it goes: the lines of the uninstall log and the
// texts of the final report. The progress window owns one; file placement, the shortcuts and
// the finishing step fill it.
#pragma once

#include <string>
#include <vector>

struct TRunState {
    std::vector<std::string> UninstallList;  // header line first, then one path per line
    std::string NotUpdatedFiles;             // items of ReportItem: targets not replaced
    std::string NotCreatedFiles;             // preserved files that could not be created
    std::string FailedShortcuts;
    std::string GroupFailure;
    // The folder this run created for extraction (InstallDir\TEMP, or TEMP2, TEMP3, ... when
    // that name was taken); empty until it is made, or when none could be. Only this folder
    // is ever emptied and removed.
    std::string StagingDir;
    // What this run wrote: files moved into InstallDir (not a preserved file that was kept)
    // and shortcut files. (The failure path undoes the run from its journal.)
    std::vector<std::string> PlacedFiles;
};
