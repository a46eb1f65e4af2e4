// No shell shortcuts on POSIX: the portable installation engine still links here, and
// every shortcut fails to be made or read.
#include "platform/ShellLinks.h"

namespace platform {

bool CreateShellLink(const std::string&, const std::string&, const std::string&, const std::string&) {
    return false;
}

std::optional<TShellLinkInfo> ReadShellLink(const std::string&) { return std::nullopt; }

}  // namespace platform
