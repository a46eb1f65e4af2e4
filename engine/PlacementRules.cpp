// Placement tests and targets.
#include "engine/PlacementRules.h"

#include <algorithm>

#include "platform/LocaleText.h"
#include "profile/AsciiText.h"
#include "zip/SafePath.h"

namespace {

// Everything before the last backslash, so "WIN\BIN\A.DLL" gives "WIN\BIN"; a name with no
// backslash gives an empty folder.
std::string_view FolderPart(std::string_view name) {
    const std::size_t slash = name.rfind('\\');
    return slash == std::string_view::npos ? std::string_view() : name.substr(0, slash);
}

}  // namespace

// Either separator counts here. The stored folder keeps its trailing separator when handed to
// CleanRelativeFolder, and a bare file name hands it an empty folder.
std::string StagedEntryName(std::string_view fullName) {
    const std::size_t slash = fullName.find_last_of("\\/");
    const std::string_view fileName = slash == std::string_view::npos ? fullName : fullName.substr(slash + 1);
    if (!safepath::IsSafeFileName(fileName)) return {};
    const std::string_view storedFolder = slash == std::string_view::npos ? std::string_view() : fullName.substr(0, slash + 1);
    return safepath::CleanRelativeFolder(storedFolder) + std::string(fileName);
}

// A null ExcludedEnvironments means nothing is left out.
bool IsExcludedEntry(const TProductProfile& profile, std::string_view name) {
    if (!profile.ExcludedEnvironments) return false;
    std::string_view folder = FolderPart(name);
    // Only the first component counts: "WIN\SUB\F.DLL" gives "WIN". A top-level file gives an
    // empty text, which is still compared with each id.
    folder = folder.substr(0, folder.find('\\'));
    const std::string environment(TrimBlanksAndControls(platform::UpperCaseText(folder)));
    const auto& excluded = *profile.ExcludedEnvironments;
    return std::any_of(excluded.begin(), excluded.end(),
                       [&](const std::string& id) { return platform::SameTextIgnoringCase(id, environment); });
}

bool IsSystemEntry(std::string_view name) { return StartsWithIgnoringAsciiCase(name, SystemEntryPrefix); }

bool IsForcedLibrary(std::string_view path) {
    // The path is upper-cased once, then each name is searched anywhere in it, so a folder or
    // longer file name that contains it also matches.
    const std::string upper = platform::UpperCaseText(path);
    return std::any_of(std::begin(ForcedLibraryNames), std::end(ForcedLibraryNames),
                       [&](std::string_view library) { return upper.find(library) != std::string::npos; });
}

bool IsPreservedFile(const TProductProfile& profile, std::string_view name) {
    const auto preserved = profile.PreservedFiles.Active();
    return std::any_of(preserved.begin(), preserved.end(),
                       [&](const std::string& file) { return platform::SameTextIgnoringCase(file, name); });
}

std::string PlacementTarget(const TProductProfile& profile, std::string_view name) {
    std::string_view below = name;
    std::string root = profile.InstallDir;
    if (IsSystemEntry(name)) {
        // "SYSTEM\X.DLL" becomes "X.DLL" below SystemDir. substr cuts a longer remainder at 200
        // bytes, which may split a UTF-8 character.
        below = name.substr(SystemEntryPrefix.size(), MaxSystemEntryLength);
        root = profile.SystemDir;
    }
    // Only the last component is checked here; the folders are taken as StagedEntryName already
    // cleaned them.
    const std::size_t slash = below.rfind('\\');
    const std::string_view fileName = slash == std::string_view::npos ? below : below.substr(slash + 1);
    if (!safepath::IsSafeFileName(fileName)) return {};
    return root + "\\" + std::string(below);
}

bool DeletionTakes(const std::string& upperPending, const std::string& upperTarget) {
    // rfind at position 0 is a prefix test. The appended backslash keeps "C:\APP" from taking
    // "C:\APP2\A.DLL", while "C:\APP\A.DLL" and "C:\APP" itself are taken.
    return upperTarget == upperPending || upperTarget.rfind(upperPending + "\\", 0) == 0;
}
