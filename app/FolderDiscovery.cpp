// Folder discovery at start-up.
#include "app/FolderDiscovery.h"

#include "app/OverrideFileReader.h"
#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "profile/DriveSearch.h"
#include "profile/PayloadNames.h"

namespace startup {

void DiscoverSourceAndProgramFiles(TProductProfile& profile, const std::string& programPath) {
    profile.SourceDir = SourceDirOf(programPath);
    // A missing registry value leaves ProgramFilesDir empty, and that empty value goes on to the
    // drive fallbacks below.
    profile.ProgramFilesDir = platform::ReadMachineText(CurrentVersionKey, ProgramFilesValue).value_or("");
    // The search helpers take the existence test as a parameter; here it is the real directory
    // check.
    const FolderExistsTest exists = [](const std::string& folder) { return platform::DirectoryExists(folder); };
    profile.ProgramFilesDir = FindProgramFilesOnDrives(profile.ProgramFilesDir, exists);
    // Each fallback receives the result of the one before, so FindFirstDrive sees what
    // FindProgramFilesOnDrives returned.
    profile.ProgramFilesDir = FindFirstDrive(profile.ProgramFilesDir, exists);
}

void DiscoverSystemFolders(TProductProfile& profile) {
    profile.SystemDir = platform::SystemDirectory();
    profile.ProgramsDir = platform::ShellFolderPath(platform::ShellFolder::CommonPrograms);
    profile.DesktopDir = platform::ShellFolderPath(platform::ShellFolder::CommonDesktopDirectory);
    profile.UserProgramsDir = platform::ShellFolderPath(platform::ShellFolder::Programs);
    profile.UserDesktopDir = platform::ShellFolderPath(platform::ShellFolder::DesktopDirectory);
}

void DiscoverFolders(TProductProfile& profile, const std::string& programPath) {
    DiscoverSourceAndProgramFiles(profile, programPath);
    // ReadOverrideFile first sets every override setting to its default, so running it again
    // discards values read earlier.
    ReadOverrideFile(profile, OverrideFilePathFor(programPath));
    DiscoverSystemFolders(profile);
}

}  // namespace startup
