// The tests of file placement on an entry's name or a target path, and where a staged entry
// goes. Entry names are relative with backslashes, as the extraction component reports them.
#pragma once

#include <string>
#include <string_view>

#include "profile/Profile.h"

// Entries below this folder of the payload go to the Windows system folder.
inline constexpr std::string_view SystemEntryPrefix = "SYSTEM\\";
// At most this many characters of a system entry's name below SystemEntryPrefix are used.
inline constexpr std::size_t MaxSystemEntryLength = 200;
// Libraries of the base product that replace an existing system file whatever its date.
inline constexpr std::string_view ForcedLibraryNames[] = {"ZI4.DLL", "ZI4TOOLS.DLL"};

// The name as extraction wrote the entry below its destination: the stored folder cleaned
// exactly as the component cleans it ("..", drives, empty components dropped) followed by
// the file name. Empty when the component would not have written the entry at all.
std::string StagedEntryName(std::string_view fullName);

// The first folder of name, when it names an environment the user left out.
bool IsExcludedEntry(const TProductProfile& profile, std::string_view name);
// name begins with SystemEntryPrefix, ASCII letter case aside.
bool IsSystemEntry(std::string_view name);
// path names one of ForcedLibraryNames anywhere, letter case aside.
bool IsForcedLibrary(std::string_view path);
// name is one of the active PreservedFiles as a whole, letter case aside.
bool IsPreservedFile(const TProductProfile& profile, std::string_view name);

// Where a staged entry (a name of StagedEntryName) is placed: below SystemDir for a system
// entry, below InstallDir otherwise. Empty when no file name is left.
std::string PlacementTarget(const TProductProfile& profile, std::string_view name);

// Whether a deletion at restart of a path would take target (the path is the target or a
// folder that holds it); both in upper case.
bool DeletionTakes(const std::string& upperPending, const std::string& upperTarget);
