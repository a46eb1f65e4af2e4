// The values of the installed-programs entry.
#include "engine/UninstallEntry.h"

#include <array>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>

#include "engine/RunFiles.h"
#include "engine/UninstallLog.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "profile/CommandLineWords.h"

namespace {

// Written as the NoModify and NoRepair values.
constexpr std::uint32_t ValueOn = 1;
constexpr std::uint64_t BytesPerKilobyte = 1024;

// FNV-1a, 32 bits: a short fingerprint that stays the same from one run to the next.
std::uint32_t Fingerprint(const std::string& text) {
    constexpr std::uint32_t Offset = 2166136261u;
    constexpr std::uint32_t Prime = 16777619u;
    std::uint32_t hash = Offset;
    for (const char c : text) {
        // Each byte is taken as unsigned, so characters above 127 hash the same on every compiler.
        hash ^= static_cast<unsigned char>(c);
        hash *= Prime;
    }
    return hash;
}

// Only the exact two-character form counts as a bare drive; "C:\" goes through LongFullPath.
bool IsBareDrive(const std::string& path) { return path.size() == 2 && path[1] == ':'; }

}  // namespace

std::string LongFolderPath(const std::string& path) {
    if (IsBareDrive(path)) return path;  // the full path of C: is the current folder on drive C
    return platform::LongFullPath(path);
}

std::string UninstallEntryName(const TProductProfile& profile) {
    std::array<char, 16> hex{};
    // The path is upper-cased after it is made long, so spellings that differ only in letter case
    // or in short names give the same fingerprint.
    const std::string folder = platform::UpperCaseText(LongFolderPath(profile.InstallDir));
    // %08X pads to eight hex digits (0x1A2B becomes "00001A2B"), which fits the 16-byte buffer
    // together with its terminator.
    std::snprintf(hex.data(), hex.size(), "%08X", Fingerprint(folder));
    return profile.ProductName + " " + hex.data();
}

bool CommandLineNamesLog(std::string_view commandLine, const std::string& logPath) {
    const std::vector<TCommandWord> words = SplitCommandLine(commandLine);
    // The log's long path is resolved once here, outside the loop.
    const std::string longLog = LongFolderPath(logPath);
    // The loop starts at 1 to skip the program word. Empty words and switch words such as /S are
    // passed over.
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& argument = words[i].Text;
        if (argument.empty() || IsSwitchWord(words[i])) continue;
        // The literal comparison comes first, so a log path that no longer resolves can still
        // match as typed.
        if (platform::SameTextIgnoringCase(argument, logPath) ||
            platform::SameTextIgnoringCase(LongFolderPath(argument), longLog))
            return true;
    }
    return false;
}

std::vector<std::string> UninstallEntriesOfLog(const std::string& logPath) {
    std::vector<std::string> entries;
    for (const std::string& entry : platform::UninstallEntryNames()) {
        const std::optional<std::string> command = platform::ReadUninstallEntryText(entry, UninstallStringValue);
        // An entry without an UninstallString value is passed over.
        if (command && CommandLineNamesLog(*command, logPath)) entries.push_back(entry);
    }
    return entries;
}

int RemoveOtherEntriesOfLog(const TProductProfile& profile) {
    const std::string own = UninstallEntryName(profile);
    int deleted = 0;
    for (const std::string& entry : UninstallEntriesOfLog(UninstallLogPath(profile))) {
        // The entry of this installation is kept. A deletion that fails is neither counted nor
        // reported.
        if (!platform::SameTextIgnoringCase(entry, own) && platform::DeleteUninstallEntry(entry)) ++deleted;
    }
    return deleted;
}

std::string UninstallCommand(const std::string& uninstaller, const std::string& logPath) {
    // Both the uninstaller and the log path are wrapped in double quotes, so paths with spaces
    // stay one argument each.
    return "\"" + uninstaller + "\" \"" + logPath + "\"";
}

std::vector<platform::TEntryValue> UninstallEntryValues(const TProductProfile& profile, const std::string& uninstaller,
                                                        std::uint64_t installedBytes, const std::string& installDate) {
    const std::string command = UninstallCommand(uninstaller, UninstallLogPath(profile));
    // Rounds up to whole kilobytes: 1 byte gives 1, 1024 gives 1, and 1025 gives 2.
    const auto kilobytes = static_cast<std::uint32_t>((installedBytes + BytesPerKilobyte - 1) / BytesPerKilobyte);
    return {
        {"DisplayName", profile.ProductName},
        {"DisplayVersion", profile.Version},
        {"Publisher", profile.Publisher},
        {"InstallLocation", profile.InstallDir},
        {"DisplayIcon", profile.MainProgram},
        {UninstallStringValue, command},
        {"QuietUninstallString", command + QuietUninstallSwitch},
        {"EstimatedSize", kilobytes},
        {"InstallDate", installDate},
        {"NoModify", ValueOn},
        {"NoRepair", ValueOn},
    };
}

// One listing per folder rather than a search per file: a run of thousands of files asks
// the system a few hundred times instead of thousands.
std::uint64_t InstalledBytes(const std::vector<std::string>& paths) {
    // The outer key is the folder text as ContainingFolder returns it. The inner maps hold
    // upper-cased entry names with their plain-file sizes.
    std::map<std::string, std::map<std::string, std::int64_t>> sizesByFolder;  // upper-case names
    std::uint64_t total = 0;
    for (const std::string& path : paths) {
        const std::string folder = ContainingFolder(path);
        if (folder.empty()) continue;
        // try_emplace reports whether the folder is new, so each folder is listed only once. A
        // folder whose listing is empty still keeps its empty map and is not listed again.
        auto [sizes, firstLook] = sizesByFolder.try_emplace(folder);
        if (firstLook)
            for (const platform::TFolderEntry& entry : platform::ListFolder(folder))
                sizes->second[platform::UpperCaseText(entry.Name)] = entry.PlainFileSize;
        // The file name is the text after the folder and one separator character. It is
        // upper-cased to match the keys of the inner map.
        const auto found = sizes->second.find(platform::UpperCaseText(path.substr(folder.size() + 1)));
        // Entries with a size of zero or less, and names not found in the listing, add nothing.
        if (found != sizes->second.end() && found->second > 0) total += static_cast<std::uint64_t>(found->second);
    }
    return total;
}

std::string TodayAsInstallDate() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    std::array<char, 16> date{};
    // If localtime fails, the buffer stays zero-filled and an empty string is returned.
    if (local) std::strftime(date.data(), date.size(), "%Y%m%d", local);
    return date.data();
}
