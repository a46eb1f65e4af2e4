// No registry on POSIX: the portable installation engine still links here, and every read
// finds nothing while every write fails as if its key could not be had.
#include "platform/Registry.h"

namespace platform {

std::optional<std::string> ReadMachineText(const std::string&, const std::string&) { return std::nullopt; }

RegistryWrite WriteClassesRootText(const std::string&, const std::string&, const std::string&) {
    return RegistryWrite::KeyUnavailable;
}

std::optional<std::string> ReadClassesRootText(const std::string&) { return std::nullopt; }

bool DeleteClassesRootKey(const std::string&) { return false; }

}  // namespace platform
