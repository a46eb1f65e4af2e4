// The fallbacks for a Program Files folder that the registry did not name: the drives C to
// Z are tried in order (A and B, the floppy drives, never), first for a "Program Files"
// folder, then for any drive at all. The folder test is passed in so that the rules can be
// checked without real drives.
#pragma once

#include <functional>
#include <string>

using FolderExistsTest = std::function<bool(const std::string& folder)>;

// When programFilesDir is empty: the first L:\Program Files that exists, as "L:\Program Files".
// A non-empty value is returned unchanged.
std::string FindProgramFilesOnDrives(const std::string& programFilesDir, const FolderExistsTest& exists);
// When programFilesDir is empty: the first drive L whose root L:\ exists, as the bare drive
// "L:". A non-empty value is returned unchanged; empty when no drive exists.
std::string FindFirstDrive(const std::string& programFilesDir, const FolderExistsTest& exists);
