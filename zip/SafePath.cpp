// The path rules of SafePath.h. Components are judged one by one; nothing is resolved, so
// "a\..\b\" keeps "a" and "b" and drops the "..".
#include "zip/SafePath.h"
#include "zip/AsciiCase.h"

#include <algorithm>

namespace {

// Windows drops trailing dots and spaces from a name, so ". ." or ".. " may come to mean ".."
// there: a component of nothing but dots and spaces never names a folder of its own.
bool IsOnlyDots(std::string_view component) {
    return std::all_of(component.begin(), component.end(), [](char c) { return c == '.' || c == ' '; });
}

// Empty, dots and spaces only (".", "..", ".. "), or with a colon ("C:", "file:stream").
bool StaysBelowFolder(std::string_view component) {
    return !component.empty() && !IsOnlyDots(component) &&
           component.find(':') == std::string_view::npos;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
}

}  // namespace

namespace safepath {

std::string CleanRelativeFolder(std::string_view storedFolder) {
    std::string clean;
    size_t start = 0;
    while (start <= storedFolder.size()) {
        size_t end = storedFolder.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = storedFolder.size();
        std::string_view component = storedFolder.substr(start, end - start);
        if (StaysBelowFolder(component)) {
            clean.append(component);
            clean += '\\';
        }
        start = end + 1;
    }
    return clean;
}

std::string DestinationFolder(const std::string& destDir, const std::string& rootDir,
                              const std::string& storedFolder, bool recreateDirs) {
    if (!recreateDirs || storedFolder.empty()) return destDir + "\\";
    std::string folder = CleanRelativeFolder(storedFolder);
    const std::string root = CleanRelativeFolder(rootDir);
    if (!root.empty() && StartsWithNoCase(folder, root)) folder.erase(0, root.size());
    return destDir + "\\" + folder;
}

// A climb after a descent is refused even when it would stay inside: the descent may have
// passed through a link, and the system climbs from where the link leads, not from where
// the text says.
bool LinkTargetStaysInside(int folderDepth, std::string_view target) {
    if (target.empty() || target.front() == '/' || target.front() == '\\' ||
        target.find('\0') != std::string_view::npos)
        return false;
    int climbs = 0;
    bool descended = false;
    size_t start = 0;
    while (start <= target.size()) {
        size_t end = target.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = target.size();
        const std::string_view component = target.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        if (component != "..") {
            descended = true;
        } else if (descended || ++climbs > folderDepth) {
            return false;
        }
    }
    return true;
}

bool IsSafeFileName(std::string_view fileName) {
    return !fileName.empty() && !IsOnlyDots(fileName) &&
           fileName.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace safepath
