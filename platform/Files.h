// File and folder operations on the operating system. Paths are UTF-8 with backslashes as
// separators (the POSIX build maps them to slashes). None of these raise: failures are
// reported by the result, as the callers decide what a failure means.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

bool FileExists(const std::string& path);       // a file (not a folder) of that name exists
bool DirectoryExists(const std::string& path);  // a folder of that name exists
// Known to be gone: the system answers that no file or folder of that name (or no folder on
// its way) exists. A name the system cannot look at (access denied, an invalid name) is
// not absent: nobody can tell whether it is there.
bool PathIsAbsent(const std::string& path);
bool ForceDirectories(const std::string& path); // create the folder with all missing parents
bool CreateFolder(const std::string& path);     // one level: the parent must exist already
bool DeleteFile(const std::string& path);
// Stored attributes of an archive entry: the MS-DOS bits in the low byte (read-only 0x01,
// hidden 0x02, system 0x04, archive 0x20); on POSIX the Unix mode in the high 16 bits when
// it is present, else read-only clears the write bits.
bool FileSetAttr(const std::string& path, uint32_t attributes);
// Opens the file for writing with full sharing and sets its modification time from an
// MS-DOS date/time (local time, date in the high half).
bool FileSetDate(const std::string& path, uint32_t dosDateTime);
std::string GetCurrentDir();
// The path of name inside folder as the system spells it (a backslash between them on
// Windows, a slash on POSIX), so that a path that a message shows reads as the user's own.
std::string PathInFolder(const std::string& folder, const std::string& name);
// The size of the file that a search for path finds among plain files: hidden and system
// files and folders are passed over. The full 64-bit size (a program of 2 GiB or more is
// no empty file); -1 when no plain file is found.
int64_t FileSizeOf(const std::string& path);
// One spelling for every way of naming the same file or folder: the full path (relative
// parts, slashes and dot components resolved), with every 8.3 short name turned into the
// long name as far as the path exists (a missing file in an existing folder gets the
// folder's long name). A path the system cannot resolve comes back as full as it can be
// made (unchanged on POSIX, which has neither).
std::string LongFullPath(const std::string& path);
// The 8.3 short form of an existing path; the path itself where there is none (always on
// POSIX).
std::string ShortPathName(const std::string& path);

}  // namespace platform
