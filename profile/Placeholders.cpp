// Placeholder replacement with ASCII case folding. Only the letters a-z are folded, so bytes
// of UTF-8 sequences never match a placeholder letter.
#include "profile/Placeholders.h"

#include "profile/Profile.h"

namespace {

char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view placeholder) {
    if (text.size() - pos < placeholder.size()) return false;
    for (std::size_t i = 0; i < placeholder.size(); ++i) {
        if (FoldAscii(text[pos + i]) != FoldAscii(placeholder[i])) return false;
    }
    return true;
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
