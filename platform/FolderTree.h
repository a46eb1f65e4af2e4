// What removing a folder tree asks of the system: the entries of one folder, hidden and
// system ones included, with the sizes of its plain files, and the removal of a folder that
// has become empty. Paths are UTF-8
// with backslashes; none of these raise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TFolderEntry {
    std::string Name;           // without the folder; never "." or ".."
    bool IsFolder = false;      // a real folder, whose entries can be listed in turn
    bool IsFolderLink = false;  // a link to a folder elsewhere: removed as a folder, never entered
    int64_t PlainFileSize = -1; // as FileSizeOf (Files.h) gives it: -1 for what it passes over
};

// Every entry of the folder, whatever its attributes; empty when the folder cannot be read.
std::vector<TFolderEntry> ListFolder(const std::string& folder);
// The same, but false when the folder cannot be read (an empty folder gives true).
bool ReadFolder(const std::string& folder, std::vector<TFolderEntry>& entries);
// Removes the folder (or folder link) when it is empty; false when it stays.
bool RemoveEmptyFolder(const std::string& folder);
// Whether the path is a link to a folder elsewhere (a junction or a symbolic link): a path
// through it leads out of the folder that holds the link.
bool IsFolderLink(const std::string& path);

}  // namespace platform
