// No registry on POSIX: the portable installation engine still links here, and every read
// finds nothing while every write fails as if its key could not be had.
#include "platform/Registry.h"

namespace platform {

std::optional<std::string> ReadMachineText(const std::string&, const std::string&) { return std::nullopt; }

RegistryWrite WriteMachineClassesText(const std::string&, const std::string&, const std::string&) {
    return RegistryWrite::KeyUnavailable;
}

std::optional<std::string> ReadMachineClassesText(const std::string&) { return std::nullopt; }

bool DeleteMachineClassesKey(const std::string&) { return false; }

bool WriteUninstallEntry(const std::string&, const std::vector<TEntryValue>&) { return false; }

std::vector<std::string> UninstallEntryNames() { return {}; }

std::optional<std::string> ReadUninstallEntryText(const std::string&, const std::string&) { return std::nullopt; }

std::optional<std::uint32_t> ReadUninstallEntryNumber(const std::string&, const std::string&) { return std::nullopt; }

bool DeleteUninstallEntry(const std::string&) { return false; }

}  // namespace platform

namespace platform {

bool MachineClassesKeyExists(const std::string&) { return false; }

bool DeleteMachineClassesValue(const std::string&, const std::string&) { return true; }

bool DeleteUninstallEntryValue(const std::string&, const std::string&) { return true; }

bool WriteMachineListValue(const std::string&, const std::string&, const std::string&) { return false; }

std::vector<std::pair<std::string, std::string>> MachineListValues(const std::string&) { return {}; }

bool DeleteMachineListValue(const std::string&, const std::string&) { return true; }

}  // namespace platform
