// Symbolic links on POSIX (see SymbolicLinks.h).
#include "platform/SymbolicLinks.h"

#include "platform/posix/PosixPath.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return lstat(posix::ToSystemPath(path).c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The link is made beside the file under a name of its own and then renamed over it, so
// that the path names either the file or the link, never nothing.
bool ReplaceWithSymbolicLink(const std::string& path, const std::string& target) {
    const std::string systemPath = posix::ToSystemPath(path);
    const std::string temporary = systemPath + ".mvlink~";
    if (symlink(target.c_str(), temporary.c_str()) != 0) return false;
    if (std::rename(temporary.c_str(), systemPath.c_str()) == 0) return true;
    unlink(temporary.c_str());
    return false;
}

}  // namespace platform
