// The uninstaller's rules on listed paths and on folders, as text rules.
#include "uninstaller/RemovalRules.h"

#include <algorithm>

#include "platform/LocaleText.h"
#include "profile/AsciiText.h"

namespace {

constexpr char Separator = '\\';
constexpr std::string_view UncPrefix = "\\\\";
constexpr std::string_view ShortcutExtension = ".LNK";

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool HasDrivePrefix(std::string_view path) {
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':';
}

std::string_view WithoutTrailingSeparators(std::string_view path) {
    while (!path.empty() && path.back() == Separator) path.remove_suffix(1);
    return path;
}

std::vector<std::string_view> Components(std::string_view path) {
    std::vector<std::string_view> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(Separator, start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) components.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return components;
}

// The components below the drive (C:\) or the UNC prefix (\\).
std::string_view PathBelowRoot(std::string_view path) {
    // Callers pass only a path that IsAbsolutePath accepts, so a drive path has at least three
    // characters here and skipping "C:\" stays within it; any other path loses its first two
    // characters.
    return path.substr(HasDrivePrefix(path) ? 3 : UncPrefix.size());
}

bool IsAbsolutePath(std::string_view path) {
    // A UNC path needs two names after the prefix and no third backslash at its start:
    // "\\server\share" passes, while "\\server" and "\\\server\share" do not.
    if (HasDrivePrefix(path)) return path.size() >= 3 && path[2] == Separator;
    // \\server\share: a server and a share, each a name.
    return path.starts_with(UncPrefix) && Components(path.substr(UncPrefix.size())).size() >= 2 &&
           path[UncPrefix.size()] != Separator;
}

// Windows drops trailing dots and blanks from names, so ". ." or "..." may reach a parent.
bool IsDotComponent(std::string_view component) {
    // At least one dot is required, so ". ." and "..." match, a name of blanks alone does not, and
    // ".git" does not because 'g' is neither dot nor blank.
    return component.find('.') != std::string_view::npos &&
           component.find_first_not_of(". ") == std::string_view::npos;
}

bool HasDotComponent(std::string_view path) {
    const std::vector<std::string_view> components = Components(PathBelowRoot(path));
    return std::any_of(components.begin(), components.end(), IsDotComponent);
}

// Windows reads a name that ends with a dot or a blank without them, and a name with a colon
// as a stream of the folder before it ("Desktop::$INDEX_ALLOCATION" is the Desktop): such a
// folder's text may stand for another folder, one that is never removed among them.
bool SpeltAsAnotherFolder(std::string_view folder) {
    // The drive's "C:" is cut off first so that its colon does not count. Components never yields
    // an empty name, so back() always has a character.
    const std::vector<std::string_view> components = Components(HasDrivePrefix(folder) ? folder.substr(2) : folder);
    return std::any_of(components.begin(), components.end(), [](std::string_view component) {
        return component.back() == '.' || component.back() == ' ' || component.find(':') != std::string_view::npos;
    });
}

bool SameFolder(std::string_view a, std::string_view b) {
    // Trailing backslashes are dropped before comparing, so "C:\App\" and "c:\app" are the same
    // folder.
    return platform::SameTextIgnoringCase(WithoutTrailingSeparators(a), WithoutTrailingSeparators(b));
}

bool IsNeverRemoved(std::string_view folder, const std::vector<std::string>& neverRemoved) {
    // Empty entries are passed over, so they match no folder.
    if (IsDriveRoot(folder)) return true;
    return std::any_of(neverRemoved.begin(), neverRemoved.end(),
                       [folder](const std::string& never) { return !never.empty() && SameFolder(folder, never); });
}

}  // namespace

std::string WithBackslashes(std::string_view path) {
    std::string spelt(path);
    std::replace(spelt.begin(), spelt.end(), '/', Separator);
    return spelt;
}

bool IsDriveRoot(std::string_view path) {
    const std::string_view trimmed = WithoutTrailingSeparators(path);
    if (HasDrivePrefix(trimmed)) return trimmed.size() == 2;
    // A UNC path with at most a server and a share is a root: "\\server\share\" is one,
    // "\\server\share\x" is not.
    return trimmed.starts_with(UncPrefix) && Components(trimmed.substr(UncPrefix.size())).size() <= 2;
}

std::string ParentFolder(const std::string& path) {
    const std::string_view trimmed = WithoutTrailingSeparators(path);
    // The path is trimmed before the separator is searched for, so "C:\App\Logs\" gives "C:\App".
    // The parent of "C:\App" is "C:", which callers read as a drive root.
    if (trimmed.empty() || IsDriveRoot(trimmed)) return std::string();
    const std::size_t separator = trimmed.rfind(Separator);
    if (separator == std::string_view::npos) return std::string();
    return std::string(WithoutTrailingSeparators(trimmed.substr(0, separator)));
}

bool IsShortcutFile(std::string_view path) {
    // The extension check ignores case, and the path must be longer than ".LNK" itself.
    return path.size() > ShortcutExtension.size() &&
           AsciiUpperCase(path.substr(path.size() - ShortcutExtension.size())) == ShortcutExtension;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    folder = WithoutTrailingSeparators(folder);
    if (folder.empty() || path.size() <= folder.size() + 1) return false;
    // The folder's text must be followed by a backslash and at least one more character, so
    // "C:\AppData\x" is not inside "C:\App". An empty folder contains nothing, which makes an
    // empty InstallDir grant nothing.
    return path[folder.size()] == Separator && platform::SameTextIgnoringCase(path.substr(0, folder.size()), folder);
}

TRemovalArea MakeRemovalArea(const std::string& logPath, std::vector<std::string> neverRemoved) {
    TRemovalArea area;
    area.LogFolder = ParentFolder(logPath);
    area.InstallDir = ParentFolder(area.LogFolder);
    if (area.InstallDir.empty() || IsNeverRemoved(area.InstallDir, neverRemoved)) area.InstallDir.clear();
    area.NeverRemoved = std::move(neverRemoved);
    return area;
}

TListedPathVerdict JudgeListedPath(const std::string& path, const TRemovalArea& area) {
    // The order of the checks matters: the absolute check comes first so that PathBelowRoot gets a
    // valid length, and a drive root is refused before the area is tested. A shortcut is accepted
    // on any drive.
    if (!IsAbsolutePath(path)) return TListedPathVerdict::NotAbsolute;
    if (path.find_first_of("*?") != std::string::npos) return TListedPathVerdict::Wildcard;
    if (HasDotComponent(path)) return TListedPathVerdict::DotComponent;
    if (IsDriveRoot(path)) return TListedPathVerdict::DriveRoot;
    if (IsInsideFolder(path, area.InstallDir) || IsShortcutFile(path)) return TListedPathVerdict::Remove;
    return TListedPathVerdict::OutsideAllowedArea;
}

bool MayRemoveFolder(const std::string& folder, const TRemovalArea& area) {
    // These refusals come first, so they override the install folder, the log folder and the
    // shortcut folders.
    if (folder.empty() || IsNeverRemoved(folder, area.NeverRemoved) || SpeltAsAnotherFolder(folder)) return false;
    if (!area.InstallDir.empty() && (SameFolder(folder, area.InstallDir) || IsInsideFolder(folder, area.InstallDir)))
        return true;
    if (SameFolder(folder, area.LogFolder)) return true;
    return std::any_of(area.ShortcutFolders.begin(), area.ShortcutFolders.end(),
                       [&folder](const std::string& shortcutFolder) { return SameFolder(folder, shortcutFolder); });
}
