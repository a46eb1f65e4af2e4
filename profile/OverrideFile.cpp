// Reading rules of the override file.
#include "profile/OverrideFile.h"

#include <cstdint>

#include "profile/Placeholders.h"

namespace {

// The largest 32-bit unsigned value.
constexpr int64_t MaxSwitchValue = 0xFFFFFFFFLL;

int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    // A letter's value of 10 or more fails in base 10, so DigitValue('b', 10) is -1.
    return value < base ? value : -1;
}

// Digits of the given base up to the end of text; no value for an empty or foreign text or
// one too large for 32 bits.
std::optional<int64_t> ParseDigits(std::string_view text, int base) {
    if (text.empty()) return std::nullopt;
    int64_t number = 0;
    for (char c : text) {
        const int digit = DigitValue(c, base);
        if (digit < 0) return std::nullopt;
        number = number * base + digit;
        // Checked after every digit, so number stays within int64 before any further multiply.
        if (number > MaxSwitchValue) return std::nullopt;
    }
    return number;
}

bool ReadSwitch(const IniValueReader& read, const char* section, const char* key, bool defaultValue) {
    // An empty or unreadable value keeps the default: "yes" gives defaultValue.
    return ParseSwitch(read(section, key)).value_or(defaultValue);
}

void ReadExcludeDirEntries(TProductProfile& profile, const IniValueReader& read) {
    // The count is reset first so that entries from an earlier read do not remain.
    profile.ExcludeDirEntries.Count = 0;
    // Keys 1, 2, 3 are read in order until the first empty value, so a gap ends the list.
    for (int key = 1; key <= MaxExcludeDirEntries; ++key) {
        const std::string value = read("ExcludeDir", std::to_string(key));
        if (value.empty()) return;
        profile.ExcludeDirEntries.Add(value);
    }
}

}  // namespace

std::optional<bool> ParseSwitch(std::string_view value) {
    // Only leading spaces are skipped; a trailing space is a foreign digit and gives no value.
    std::size_t pos = value.find_first_not_of(' ');
    if (pos == std::string_view::npos) return std::nullopt;
    value.remove_prefix(pos);
    // The sign is dropped: "-1" is on, "-0" off.
    if (value.front() == '+' || value.front() == '-') value.remove_prefix(1);
    int base = 10;
    // The size check needs a digit after 0x, so "0x" alone is read as decimal and fails; "$1F" is
    // 31, on.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X')) {
        value.remove_prefix(2);
        base = 16;
    } else if (!value.empty() && value[0] == '$') {
        value.remove_prefix(1);
        base = 16;
    }
    const std::optional<int64_t> number = ParseDigits(value, base);
    if (!number) return std::nullopt;
    // Any non-zero number is on: "2" is on, "0x00" off.
    return *number != 0;
}

// The same values ReadOverrideSettings falls back to for a key that is absent or unreadable.
void SetOverrideDefaults(TProductProfile& profile) {
    profile.InstallDirOverride.clear();
    profile.AutoRun = false;
    profile.SelectDialog = true;
    profile.FinalMessage = true;
    profile.StartMenu = true;
    profile.Desktop = true;
    profile.Run = true;
    profile.Silent = false;
    profile.Params.clear();
    profile.ExcludeDirEntries.Count = 0;
}

void ReadOverrideSettings(TProductProfile& profile, const IniValueReader& read) {
    // ProgramFilesDir must already be set, since it is put into the InstallDir value here.
    profile.InstallDirOverride =
        ReplaceFirst(read("Main", "InstallDir"), ProgramFilesDirPlaceholder, profile.ProgramFilesDir);
    profile.AutoRun = ReadSwitch(read, "Main", "AutoRun", false);
    profile.SelectDialog = ReadSwitch(read, "Main", "SelectDialog", true);
    profile.FinalMessage = ReadSwitch(read, "Main", "FinalMessage", true);
    profile.Silent = ReadSwitch(read, "Main", "Silent", false);
    profile.StartMenu = ReadSwitch(read, "Links", "StartMenu", true);
    profile.Desktop = ReadSwitch(read, "Links", "Desktop", true);
    profile.Run = ReadSwitch(read, "Setup", "Run", true);
    // Params is taken as read, without trimming or checks.
    profile.Params = read("Setup", "Params");
    ReadExcludeDirEntries(profile, read);
}
