// Folder listing and removal on POSIX. Entries are judged without following links, so a
// link to a folder is an ordinary entry here: deleting it as a file removes only the link.
#include "platform/FolderTree.h"

#include "platform/posix/PosixPath.h"

#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Closes a folder listing when it goes out of scope.
class FolderReader {
public:
    explicit FolderReader(const std::string& systemPath) : dir_(opendir(systemPath.c_str())) {}
    ~FolderReader() {
        if (dir_ != nullptr) closedir(dir_);
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool IsOpen() const { return dir_ != nullptr; }
    const dirent* Next() { return readdir(dir_); }

private:
    DIR* dir_;
};

bool IsDotEntry(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The entry's kind and, for a regular file, its size.
TFolderEntry EntryOf(const std::string& systemFolder, const char* name) {
    TFolderEntry entry;
    entry.Name = name;
    struct stat info {};
    if (lstat((systemFolder + "/" + name).c_str(), &info) != 0) return entry;
    entry.IsFolder = S_ISDIR(info.st_mode);
    if (S_ISREG(info.st_mode)) entry.PlainFileSize = static_cast<int64_t>(info.st_size);
    return entry;
}

}  // namespace

bool ReadFolder(const std::string& folder, std::vector<TFolderEntry>& entries) {
    const std::string systemFolder = posix::ToSystemPath(folder);
    entries.clear();
    FolderReader reader(systemFolder);
    if (!reader.IsOpen()) return false;
    while (const dirent* found = reader.Next()) {
        if (!IsDotEntry(found->d_name)) entries.push_back(EntryOf(systemFolder, found->d_name));
    }
    return true;
}

std::vector<TFolderEntry> ListFolder(const std::string& folder) {
    std::vector<TFolderEntry> entries;
    ReadFolder(folder, entries);
    return entries;
}

bool RemoveEmptyFolder(const std::string& folder) { return rmdir(posix::ToSystemPath(folder).c_str()) == 0; }

bool IsFolderLink(const std::string& path) {
    const std::string systemPath = posix::ToSystemPath(path);
    struct stat link {};
    struct stat target {};
    return lstat(systemPath.c_str(), &link) == 0 && S_ISLNK(link.st_mode) && stat(systemPath.c_str(), &target) == 0 &&
           S_ISDIR(target.st_mode);
}

}  // namespace platform
