// Placeholder replacement with ASCII case folding. Only the letters a-z are folded, so bytes
// of UTF-8 sequences never match a placeholder letter.
#include "profile/Placeholders.h"

#include "profile/AsciiText.h"
#include "profile/Profile.h"

namespace {

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view placeholder) {
    return StartsWithIgnoringAsciiCase(text.substr(pos), placeholder);
}

std::string Replace(std::string_view text, std::string_view placeholder, std::string_view value,
                    bool everyOccurrence) {
    std::string result;
    result.reserve(text.size());
    std::size_t pos = 0;
    bool replaced = false;
    while (pos < text.size()) {
        if (!placeholder.empty() && (everyOccurrence || !replaced) &&
            MatchesAt(text, pos, placeholder)) {
            result += value;
            pos += placeholder.size();
            replaced = true;
        } else {
            result += text[pos];
            ++pos;
        }
    }
    return result;
}

}  // namespace

std::string ReplaceEvery(std::string_view text, std::string_view placeholder, std::string_view value) {
    return Replace(text, placeholder, value, true);
}

std::string ReplaceFirst(std::string_view text, std::string_view placeholder, std::string_view value) {
    return Replace(text, placeholder, value, false);
}

std::string ExpandInstallDir(std::string_view text) {
    return ReplaceEvery(text, InstallDirPlaceholder, Profile().InstallDir);
}

std::string ExpandStartDir(std::string_view text, std::string_view sourceDir) {
    constexpr std::size_t BareDriveLength = 2;  // "D:"
    if (sourceDir.size() != BareDriveLength) return ReplaceEvery(text, StartDirPlaceholder, sourceDir);
    // A bare drive names the current folder of that drive, not its root: it gets the root's
    // backslash, unless the text brings one of its own right behind the placeholder.
    const std::string root = std::string(sourceDir) + '\\';
    std::string result;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (MatchesAt(text, pos, StartDirPlaceholder)) {
            pos += StartDirPlaceholder.size();
            result += (pos < text.size() && text[pos] == '\\') ? std::string(sourceDir) : root;
        } else {
            result += text[pos++];
        }
    }
    return result;
}
