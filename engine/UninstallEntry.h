// The product's entry in the system's list of installed programs (Apps & features, and
// what deployment tools read): one entry per installation folder, so a second installation
// into the same folder updates the entry of the first. Its commands start the uninstaller
// with the quoted path of the uninstall log, as the uninstall shortcuts do; the uninstaller
// finds the entry to remove by that path in UninstallString.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Registry.h"
#include "profile/Profile.h"

inline constexpr const char* QuietUninstallSwitch = " /S";

// The entry's name: the product name and a fingerprint of InstallDir taken without regard
// to letter case, so that each folder has its own entry and keeps it.
std::string UninstallEntryName(const TProductProfile& profile);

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
