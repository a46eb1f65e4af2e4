// Deleting at the next start of Windows what cannot be deleted now (a file that a running
// program holds open), and taking such a deletion back when a new installation places a
// file there before the restart. Windows keeps these operations in the registry value
// PendingFileRenameOperations under HKEY_LOCAL_MACHINE (administrator rights needed), a list
// of UTF-16 strings that other programs share with us. How it is read:
//   - the data is UTF-16LE code units; an odd last byte is no unit and is not read;
//   - a string ends at a zero unit, or where the data ends;
//   - strings go by pairs, a source and a target; an empty target means "delete", and the
//     paths are in the system's form \??\C:\... ;
//   - an empty string where a source is due closes the list; whatever follows is not read;
//   - a source that the data ends after, with no target string, is no operation.
// So a list whose writer left out the closing empty string ("\??\C:\a" zero, zero) still holds
// the deletion of C:\a, as the system reads it at the restart.
// When a deletion of ours is taken back, every other pair is written back unit for unit, as
// it was (an unpaired surrogate included: the strings are never converted on their way
// through), followed by the closing empty string. Paths given here are UTF-8 with
// backslashes; none of these raise. On other systems nothing can be scheduled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Schedules the file, or the folder (which must be empty by then), for deletion at the next
// restart; false when the system refuses.
bool DeleteAtRestart(const std::string& path);

// Drops the scheduled deletions of the path and of the folders that hold it, letter case
// aside; every other scheduled operation stays, in its order. False when a deletion was to
// be dropped and the list could not be rewritten (the deletion then still happens).
bool CancelDeletionAtRestart(const std::string& path);

// The paths scheduled for deletion at the next restart, in the form given to
// DeleteAtRestart (without \??\); a path that UTF-8 cannot spell is left out.
std::vector<std::string> PathsDeletedAtRestart();

// The value's data as the registry holds it (absent when there is no such list value), and
// setting it to exactly these bytes (an empty text deletes the value): for tests that need
// a list as another program left it.
std::optional<std::string> PendingOperationsData();
bool SetPendingOperationsData(const std::string& data);

// The list's rules, the same on every system. data: the value's bytes.
struct TPendingOperation {
    std::u16string Source;
    std::u16string Target;  // empty: delete Source
};
std::vector<TPendingOperation> ReadPendingOperations(std::string_view data);
// The bytes of a list: each source and target closed by a zero unit, then the closing
// empty string; empty when there is no operation.
std::string PendingOperationsBytes(const std::vector<TPendingOperation>& operations);
// The path of an operation's source (\??\ and \??\UNC\ undone); absent when the source is no
// valid UTF-16 (an unpaired surrogate), which names no path of ours.
std::optional<std::string> PathOfOperation(std::u16string_view source);
// The list without the deletions of path and of the folders that hold it; absent when it
// holds none of them (nothing to rewrite).
std::optional<std::string> WithoutDeletionsOf(std::string_view data, const std::string& path);

}  // namespace platform
