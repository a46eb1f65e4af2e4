// The setup override file: an optional ini file beside the setup program that changes the
// proposed destination, the switches (AutoRun, SelectDialog, FinalMessage, Silent, StartMenu,
// Desktop, Run), the post-install parameters and the excluded top-level folders. The reading
// rules live here; the values come from a reader passed in (the system's profile-file reader
// in the program, a table in tests).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "profile/Profile.h"

// The value of key in section, empty when either is missing.
using IniValueReader = std::function<std::string(const std::string& section, const std::string& key)>;

inline constexpr int MaxExcludeDirEntries = 20;

// The defaults that hold without a file, or for every key it lacks.
void SetOverrideDefaults(TProductProfile& profile);
// Reads every key of an existing file over the defaults, in the file's documented order.
void ReadOverrideSettings(TProductProfile& profile, const IniValueReader& read);

// A switch value: an integer in decimal, or in hexadecimal after "0x", "0X" or "$"; 0 is off,
// any other integer on. Anything else (yes, true, empty) is not an integer: no value.
std::optional<bool> ParseSwitch(std::string_view value);
