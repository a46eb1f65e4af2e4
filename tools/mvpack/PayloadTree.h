// The payload folder as the entries of an archive: every file and folder below it, in path
// order (each folder's names sorted byte by byte, a folder's entry followed by its content),
// with the name each gets in the archive and what the system says of it.
#pragma once

#include "platform/FileFacts.h"

#include <string>
#include <vector>

struct TPayloadItem {
    std::string StoredName;  // the path below the payload folder, '/' between folders; a folder ends with '/'
    std::string SourcePath;  // the path to read, as the platform takes it
    bool IsFolder = false;
    platform::TFileFacts Facts;
};

struct TPayloadTree {
    std::vector<TPayloadItem> Items;
    std::vector<std::string> Skipped;  // warnings: what is neither a file nor a folder, and links to folders
    int FileCount = 0;
    uint64_t FileBytes = 0;
};

// The folders below which no file lies (folders holding only such folders included), as
// their items. setup.exe places files and makes only the folders they need, so these are
// packed but never installed.
std::vector<const TPayloadItem*> EmptyFolders(const TPayloadTree& tree);

// Raises EBadInput, naming the file or folder, when the payload folder or a folder below it
// cannot be read, a name cannot be stored, or the distribution folder lies inside (it would
// pack an earlier distribution into the new one).
TPayloadTree ScanPayload(const std::string& payloadFolder, const std::string& distFolder);
