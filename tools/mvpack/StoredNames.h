// The rules for the name an entry gets in the archive: the path below the payload folder,
// folders joined with '/'. Every component must arrive on the user's Windows machine as the
// same file or folder, so names that the setup program would drop or redirect ("..", a drive,
// a colon, a backslash) and names that Windows cannot hold are refused here, before anything
// is written.
#pragma once

#include <string>
#include <string_view>

// Why the name cannot be stored; empty when it can.
std::string StoredNameProblem(std::string_view storedName);
// The name with its letters in upper case as Windows compares names (the ASCII, Latin,
// Greek, Cyrillic and Armenian letters and the fullwidth Latin ones): two names of one folder
// that give the same are one name to Windows.
std::string NameAsWindowsCompares(std::string_view name);
// Names of ASCII characters only are stored as they are; any other name is stored as UTF-8
// with general purpose flag bit 11 set.
bool IsAsciiName(std::string_view storedName);
