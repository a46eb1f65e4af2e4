// The folders of an installation run inside the destination and the small file rules that
// several steps of the run share.
#pragma once

#include <string>
#include <vector>

#include "engine/RunState.h"
#include "profile/Profile.h"

// Names of the run's working folders below InstallDir.
inline constexpr const char* StagingFolderName = "TEMP";
inline constexpr const char* UninstallFolderName = "UNINST";
// TEMP, TEMP2, ... up to this number: a destination with all of them taken gets no staging
// folder, and the run fails before it reads anything.
inline constexpr int StagingFolderCandidates = 999;

std::string UninstallDir(const TProductProfile& profile);  // InstallDir\UNINST: holds the uninstall log

// Creates the folder that extraction writes into: InstallDir\TEMP when nothing of that name
// is there, otherwise the first name of TEMP2, TEMP3, ... that is free. A folder that was
// there before the run (the user's own TEMP, C:\TEMP on a drive root) is never used, since
// the run empties and removes its staging folder. Empty when no folder could be created.
std::string CreateStagingFolder(const TProductProfile& profile);
// The name CreateStagingFolder would try first: the first of TEMP, TEMP2, ... that nothing
// holds; empty when all are taken.
std::string FreeStagingFolderName(const TProductProfile& profile);

// Removes the staging folder that this run created (state.StagingDir), with what is left in
// it, as DeleteTree does, and forgets it: a later failure path must not remove a folder of
// that name that something else made meanwhile. Nothing when the run made none.
void RemoveStagingFolder(TRunState& state);

// The folder that holds path (empty when path names no folder).
std::string ContainingFolder(const std::string& path);
// The folders that making folder would create, outermost first: folder and each folder
// above it that is not there, up to the first that is (a drive root is never one).
std::vector<std::string> MissingFolders(const std::string& folder);

// Removes the read-only attribute of a file that carries it; a missing file is left alone.
void ClearReadOnly(const std::string& path);

// Deletes a folder with everything in it, hidden and system entries included, as far as it
// goes: a read-only file is not made writable, so it stays, and with it the folders that
// hold it. Failures are ignored.
void DeleteTree(const std::string& folder);

// The program group's name as the texts show it: GroupName without its leading backslash,
// cut to 100 characters.
std::string GroupTitle(const TProductProfile& profile);

// One item of the report's lists of files: the path in double quotes, a comma and a blank.
std::string ReportItem(const std::string& path);
