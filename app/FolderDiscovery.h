// The first steps of start-up: the folders the setup program works with. SourceDir and
// ProgramFilesDir come first (the registry, then the drive fallbacks), the override file is
// read as soon as ProgramFilesDir is final, then the system folder and the shell's Programs
// and Desktop folders follow: those of all users, where setup, which installs for the whole
// machine, puts its shortcuts, and those of the running account, where earlier versions put
// them.
#pragma once

#include <string>

#include "profile/Profile.h"

namespace startup {

inline constexpr const char* CurrentVersionKey = "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char* ProgramFilesValue = "ProgramFilesDir";

// SourceDir from the program's path, ProgramFilesDir from the registry or the drives.
void DiscoverSourceAndProgramFiles(TProductProfile& profile, const std::string& programPath);
// SystemDir, ProgramsDir, DesktopDir and the user's two; a folder the system does not give
// stays empty.
void DiscoverSystemFolders(TProductProfile& profile);
// The three steps in order, with the override file read between them.
void DiscoverFolders(TProductProfile& profile, const std::string& programPath);

}  // namespace startup
