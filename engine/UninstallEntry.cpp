// The values of the installed-programs entry.
#include "engine/UninstallEntry.h"

#include <array>
#include <cstdio>
#include <ctime>

#include "engine/UninstallLog.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"

namespace {

constexpr std::uint32_t ValueOn = 1;
constexpr std::uint64_t BytesPerKilobyte = 1024;

// FNV-1a, 32 bits: a short fingerprint that stays the same from one run to the next.
std::uint32_t Fingerprint(const std::string& text) {
    constexpr std::uint32_t Offset = 2166136261u;
    constexpr std::uint32_t Prime = 16777619u;
    std::uint32_t hash = Offset;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= Prime;
    }
    return hash;
}

}  // namespace

std::string UninstallEntryName(const TProductProfile& profile) {
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "%08X", Fingerprint(platform::UpperCaseText(profile.InstallDir)));
    return profile.ProductName + " " + hex.data();
}

std::string UninstallCommand(const std::string& uninstaller, const std::string& logPath) {
    return "\"" + uninstaller + "\" \"" + logPath + "\"";
}

std::vector<platform::TEntryValue> UninstallEntryValues(const TProductProfile& profile, const std::string& uninstaller,
                                                        std::uint64_t installedBytes, const std::string& installDate) {
    const std::string command = UninstallCommand(uninstaller, UninstallLogPath(profile));
    const auto kilobytes = static_cast<std::uint32_t>((installedBytes + BytesPerKilobyte - 1) / BytesPerKilobyte);
    return {
        {"DisplayName", profile.ProductName},
        {"DisplayVersion", profile.Version},
        {"Publisher", profile.Publisher},
        {"InstallLocation", profile.InstallDir},
        {"DisplayIcon", profile.MainProgram},
        {"UninstallString", command},
        {"QuietUninstallString", command + QuietUninstallSwitch},
        {"EstimatedSize", kilobytes},
        {"InstallDate", installDate},
        {"NoModify", ValueOn},
        {"NoRepair", ValueOn},
    };
}

std::uint64_t InstalledBytes(const std::vector<std::string>& paths) {
    std::uint64_t total = 0;
    for (const std::string& path : paths) {
        const std::int64_t size = platform::FileSizeOf(path);
        if (size > 0) total += static_cast<std::uint64_t>(size);
    }
    return total;
}

std::string TodayAsInstallDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    std::array<char, 16> date{};
    if (local) std::strftime(date.data(), date.size(), "%Y%m%d", local);
    return date.data();
}
