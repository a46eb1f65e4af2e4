// Backslash and slash conversion between the portable code and the POSIX system calls.
#include "platform/posix/PosixPath.h"

#include <algorithm>

namespace platform::posix {

std::string ToSystemPath(const std::string& path) {
    std::string system = path;
    std::replace(system.begin(), system.end(), '\\', '/');
    return system;
}

std::string ToPortablePath(const std::string& path) {
    std::string portable = path;
    std::replace(portable.begin(), portable.end(), '/', '\\');
    return portable;
}

}  // namespace platform::posix
