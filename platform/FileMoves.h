// The file operations of the installation run and the packer that Files.h does not hold: the
// read-only attribute, moving a file into place, writing a file and a folder's names through
// to the disk, and a file's last-write time as MS-DOS stamps it.
// Paths are UTF-8 with backslashes; none of these raise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// True when the file exists and carries the read-only attribute (on POSIX: no owner write bit).
bool IsReadOnlyFile(const std::string& path);
// Takes the read-only attribute away; false when the file is missing or keeps it.
bool MakeFileWritable(const std::string& path);
// Moves a file to a new name that must not exist yet, to another drive as well.
bool RenameFile(const std::string& from, const std::string& to);
// Moves a file to a new name in the same folder, replacing a file of that name at once: the
// target is either the old file or the new one, never missing or half written.
bool MoveFileReplacing(const std::string& from, const std::string& to);
// Writes what the system still holds of the file's content to the disk, so that a crash
// after a later rename cannot leave the new name on an empty or half-written file.
bool FlushFile(const std::string& path);
// Writes the folder's entries (its names, after renames) to the disk. On Windows a move by
// MoveFileReplacing has done so already, and this only tells whether the folder exists.
bool FlushFolder(const std::string& folder);
// Copies a file, replacing a file of the target's name; false when nothing was copied.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// The last-write time as an MS-DOS date/time (local time, two-second steps, date in the high
// half), so that two values compare as times; absent when the file cannot be read.
std::optional<uint32_t> FileDosDateTime(const std::string& path);

}  // namespace platform
