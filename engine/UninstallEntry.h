// The product's entry in the system's list of installed programs (Apps & features, and
// what deployment tools read): one entry per installation folder, so a second installation
// into the same folder updates the entry of the first, however the folder was spelled (in
// other letter case, with slashes, by its 8.3 short name). Its commands start the
// uninstaller with the quoted path of the uninstall log, as the uninstall shortcuts do; the
// setup program and the uninstaller find the entries of a log by that path in
// UninstallString, in whatever spelling it names the log.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"
#include "profile/Profile.h"

inline constexpr const char* QuietUninstallSwitch = " /S";
inline constexpr const char* UninstallStringValue = "UninstallString";

// The one spelling of a folder or file that names it however it was typed: the full long
// path (LongFullPath in platform/Files.h). A bare drive (C:) stays as it is.
std::string LongFolderPath(const std::string& path);

// The entry's name: the product name and a fingerprint of InstallDir's long full path taken
// without regard to letter case, so that each folder has its own entry and keeps it.
std::string UninstallEntryName(const TProductProfile& profile);

// Whether one of the command line's arguments after the program names logPath, letter case
// aside, in any spelling of the same path that exists (an argument in double quotes is
// taken without them, as Windows takes it). Resolve spellings while the files are there.
bool CommandLineNamesLog(std::string_view commandLine, const std::string& logPath);
// The names of the entries whose UninstallString names logPath.
std::vector<std::string> UninstallEntriesOfLog(const std::string& logPath);
// After an installation has written its entry: deletes every other entry that names the
// same uninstall log under another spelling (an earlier installation into this folder that
// was typed otherwise, whose log was replaced). Returns how many went.
int RemoveOtherEntriesOfLog(const TProductProfile& profile);

// "uninstaller" "log": the uninstaller as the shortcuts name it (on 64-bit Windows by the
// real path of the 32-bit system folder, so that a 64-bit program starts it as well).
std::string UninstallCommand(const std::string& uninstaller, const std::string& logPath);

// The values: DisplayName, DisplayVersion, Publisher, InstallLocation, DisplayIcon,
// UninstallString, QuietUninstallString, EstimatedSize (KB, rounded up), InstallDate
// (yyyymmdd), NoModify and NoRepair.
std::vector<platform::TEntryValue> UninstallEntryValues(const TProductProfile& profile, const std::string& uninstaller,
                                                        std::uint64_t installedBytes, const std::string& installDate);

// The bytes of the files among paths that exist (the uninstall list's paths).
std::uint64_t InstalledBytes(const std::vector<std::string>& paths);
// Today's local date as yyyymmdd.
std::string TodayAsInstallDate();
