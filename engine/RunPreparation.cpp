// The placeholders, exclusions and progress arithmetic of an installation run.
#include "engine/RunPreparation.h"

#include <algorithm>

#include "platform/LocaleText.h"
#include "profile/AsciiText.h"
#include "profile/Placeholders.h"

namespace {

// Helper for the loops below: replaces the field with its %InstallDir% expansion.
void ExpandInPlace(std::string& text) { text = ExpandInstallDir(text); }

}  // namespace

void ExpandRunTexts(TProductProfile& profile) {
    ExpandInPlace(profile.PostInstallProgram);
    ExpandInPlace(profile.PostInstallWorkDir);
    ExpandInPlace(profile.MainProgram);
    // The order matters: %InstallDir% is expanded first, then %STARTDIR% against SourceDir, and
    // only then are blanks and control characters trimmed from both ends.
    profile.Params = std::string(TrimBlanksAndControls(ExpandStartDir(ExpandInstallDir(profile.Params), profile.SourceDir)));
    // This reads Params after the line above has finished it. A non-empty Params replaces
    // PostInstallParams entirely. Only an empty Params lets PostInstallParams keep its own text,
    // and that text gets %InstallDir% but neither %STARTDIR% nor trimming.
    profile.PostInstallParams = profile.Params.empty() ? ExpandInstallDir(profile.PostInstallParams) : profile.Params;
    for (std::string& folder : profile.CreateDirs.Active()) ExpandInPlace(folder);
    // Only active entries are expanded; a shortcut's Name is left as written.
    for (TLink& link : profile.Shortcuts.Active()) {
        ExpandInPlace(link.Target);
        ExpandInPlace(link.Arguments);
        ExpandInPlace(link.WorkDir);
        ExpandInPlace(link.Folder);
    }
    for (TFileExt& type : profile.FileTypes.Active()) ExpandInPlace(type.Folder);
}

int ProgressMaximum(const TProductProfile& profile) {
    // Example: 3 parts and 4 shortcuts give 3*100 + 4*5 = 320.
    return profile.ArchiveCount * StepsPerPart + profile.Shortcuts.Count * StepsPerShortcut;
}

// currentPart counts from 1. Part 2 at 40 percent gives 100 + 40 = 140. Shortcut steps follow
// after the last part's 100.
int ProgressPosition(int currentPart, int percent) { return (currentPart - 1) * StepsPerPart + percent; }

std::vector<std::string> ExcludedEnvironmentsFor(const TProductProfile& profile, const std::vector<bool>& checked) {
    std::vector<std::string> excluded;
    std::vector<std::string> environmentIds;
    for (int i = 0; i < profile.EnvironmentCount; ++i) {
        environmentIds.push_back(platform::UpperCaseText(profile.EnvironmentIds[i]));
        // When checked is shorter than the environment list, the environments without a mark count
        // as unchecked and are excluded.
        const bool isChecked = static_cast<std::size_t>(i) < checked.size() && checked[static_cast<std::size_t>(i)];
        if (!isChecked) excluded.push_back(environmentIds.back());
    }
    for (const std::string& entry : profile.ExcludeDirEntries.Active()) {
        // The comparison is an exact match of upper-cased texts. An entry that names an
        // environment is skipped here, so a checked environment stays installed even if
        // ExcludeDirEntries names it.
        const std::string upper = platform::UpperCaseText(entry);
        if (std::find(environmentIds.begin(), environmentIds.end(), upper) == environmentIds.end())
            excluded.push_back(upper);
    }
    return excluded;
}

std::vector<bool> StartUpEnvironmentMarks(const TProductProfile& profile) {
    std::vector<bool> marks;
    for (int i = 0; i < profile.EnvironmentCount; ++i) {
        bool named = false;
        for (const std::string& entry : profile.ExcludeDirEntries.Active())
            named = named || platform::SameTextIgnoringCase(entry, profile.EnvironmentIds[i]);
        marks.push_back(!named);
    }
    return marks;
}

std::string ProposedDestination(const TProductProfile& profile) {
    // The first non-empty source wins. In the last case no separator is inserted between
    // ProgramFilesDir and DefaultDirName.
    if (!profile.Command.Destination.empty()) return profile.Command.Destination;
    if (!profile.InstallDirOverride.empty()) return profile.InstallDirOverride;
    return profile.ProgramFilesDir + profile.DefaultDirName;
}
