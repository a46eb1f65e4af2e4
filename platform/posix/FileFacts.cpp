// File facts on POSIX: stat follows links; read-only means that the owner may not write.
#include "platform/FileFacts.h"

#include "platform/posix/DosTime.h"
#include "platform/posix/PosixPath.h"

#include <sys/stat.h>

namespace platform {

// A failed stat returns the default facts. Links are followed, so a link reports its target. Only
// regular files get a size, and read-only looks at the owner's write bit alone.
TFileFacts FileFactsOf(const std::string& path) {
    TFileFacts facts;
    struct stat info {};
    if (stat(posix::ToSystemPath(path).c_str(), &info) != 0) return facts;
    if (S_ISREG(info.st_mode)) {
        facts.Kind = FileKind::File;
        facts.Size = static_cast<uint64_t>(info.st_size);
    } else if (S_ISDIR(info.st_mode)) {
        facts.Kind = FileKind::Folder;
        facts.DosAttributes |= DosFolder;
    } else {
        facts.Kind = FileKind::Other;
    }
    // The modification time is read as local time, and moments before 1980 come out as 1980-01-01
    // 00:00.
    facts.DosDateTime = posix::UnixTimeToDosDateTime(info.st_mtime);
    if ((info.st_mode & S_IWUSR) == 0) facts.DosAttributes |= DosReadOnly;
    return facts;
}

// Paths match when device and inode agree, so hard links and different spellings of one path count
// as the same file; a failed stat on either gives false.
bool IsSameFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return stat(posix::ToSystemPath(first).c_str(), &a) == 0 && stat(posix::ToSystemPath(second).c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace platform
