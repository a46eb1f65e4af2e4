// The folders of an installation run inside the destination and the small file rules that
// several steps of the run share.
#pragma once

#include <string>

#include "profile/Profile.h"

// Names of the run's working folders below InstallDir.
inline constexpr const char* StagingFolderName = "TEMP";
inline constexpr const char* UninstallFolderName = "UNINST";

std::string StagingDir(const TProductProfile& profile);    // InstallDir\TEMP: extraction writes here
std::string UninstallDir(const TProductProfile& profile);  // InstallDir\UNINST: holds the uninstall log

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
