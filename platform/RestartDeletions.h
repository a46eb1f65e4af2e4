// Deleting at the next start of Windows what cannot be deleted now (a file that a running
// program holds open), and taking such a deletion back when a new installation places a
// file there before the restart. Windows keeps these operations in the registry value
// PendingFileRenameOperations under HKEY_LOCAL_MACHINE (administrator rights needed): pairs
// of a source and a target, an empty target meaning "delete", the paths in the system's
// form \??\C:\... . Paths here are UTF-8 with backslashes; none of these raise. On other
// systems nothing can be scheduled.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Schedules the file, or the folder (which must be empty by then), for deletion at the next
// restart; false when the system refuses.
bool DeleteAtRestart(const std::string& path);

// Drops the scheduled deletions of the path and of the folders that hold it, letter case
// aside; every other scheduled operation stays, in its order. False when a deletion was to
// be dropped and the list could not be rewritten.
bool CancelDeletionAtRestart(const std::string& path);

// The paths scheduled for deletion at the next restart, in the form given to
// DeleteAtRestart (without \??\).
std::vector<std::string> PathsDeletedAtRestart();

// The list's rules, the same on every system. operations: the value's strings in order,
// source and target by turns. The path of an operation's source (\??\ and \??\UNC\ undone),
// and the list without the deletions of path and of the folders that hold it.
std::string PathOfOperation(const std::string& source);
std::vector<std::string> WithoutDeletionsOf(const std::vector<std::string>& operations, const std::string& path);

}  // namespace platform
