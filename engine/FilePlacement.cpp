// The steps of PlaceFile.
#include "engine/FilePlacement.h"

#include <algorithm>
#include <utility>

#include "engine/PlacementRules.h"
#include "engine/RunFiles.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"
#include "platform/RestartDeletions.h"
#include "profile/AsciiText.h"
#include "profile/MessageFormat.h"

namespace {

platform::MessageResult AskWithMessageBox(const std::string& text) {
    return platform::ShowMessageBox(text, "Warning", platform::MessageButtons::RetryIgnore,
                                    platform::MessageKind::Warning);
}

}  // namespace

FilePlacement::FilePlacement(TProductProfile& profile, TRunState& state, RetryQuestion askRetry,
                             TPlacementJournal* journal)
    : profile_(profile),
      state_(state),
      askRetry_(askRetry ? std::move(askRetry) : AskWithMessageBox),
      journal_(journal) {}

std::string FilePlacement::TargetOf(std::string_view fullName) const {
    const std::string name = StagedEntryName(fullName);
    if (name.empty() || IsExcludedEntry(profile_, name)) return std::string();
    return PlacementTarget(profile_, name);
}

bool FilePlacement::PlaceFile(std::string_view fullName) {
    const std::string name = StagedEntryName(fullName);
    if (name.empty()) return false;
    if (IsExcludedEntry(profile_, name)) return true;
    const std::string target = PlacementTarget(profile_, name);
    if (target.empty()) return false;
    const std::string staged = state_.StagingDir + "\\" + name;
    const bool systemEntry = IsSystemEntry(name);
    if (systemEntry && KeepsNewerSystemFile(staged, target)) return true;

    // An uninstallation before may have left this file (or its folder) to be deleted at the
    // next restart, which would delete the new installation's copy: that deletion is taken
    // back first, and one that stays makes the file fail like a target in use.
    if (!systemEntry && MayBeDeletedAtRestart(target) && !platform::CancelDeletionAtRestart(target)) {
        state_.NotUpdatedFiles += ReportItem(target);
        platform::DeleteFile(staged);
        return true;
    }
    PrepareTargetFolder(target);
    const bool preserved = IsPreservedFile(profile_, name);
    const bool keptUserCopy = preserved && platform::FileExists(target);
    const bool inPlace = preserved ? CreatePreservedFile(staged, target) : ReplaceTarget(staged, target);
    if (!inPlace || systemEntry) return true;
    state_.UninstallList.push_back(target);
    if (!keptUserCopy) state_.PlacedFiles.push_back(target);
    return true;
}

std::string FilePlacement::DirectTargetOf(std::string_view fullName) {
    const std::string name = StagedEntryName(fullName);
    if (!journal_ || name.empty() || IsExcludedEntry(profile_, name) || IsSystemEntry(name) ||
        IsPreservedFile(profile_, name))
        return std::string();
    std::string target = PlacementTarget(profile_, name);
    if (target.empty() || !journal_->IsNewFile(target) || MayBeDeletedAtRestart(target)) return std::string();
    // Whatever stands in the way (a folder of the file's name, a folder that cannot be made)
    // is met by the staged way, which reports the file as not updated.
    if (!PrepareTargetFolder(target) || !platform::PathIsAbsent(target)) return std::string();
    return target;
}

void FilePlacement::TakeDirectFile(const std::string& target) {
    state_.UninstallList.push_back(target);
    state_.PlacedFiles.push_back(target);
}

void FilePlacement::KnowDeletionsAtRestart(const std::vector<std::string>& paths) {
    deletionsAtRestart_.emplace();
    for (const std::string& path : paths) deletionsAtRestart_->push_back(platform::UpperCaseText(path));
}

bool FilePlacement::MayBeDeletedAtRestart(const std::string& target) const {
    if (!deletionsAtRestart_) return true;
    if (deletionsAtRestart_->empty()) return false;
    const std::string upperTarget = platform::UpperCaseText(target);
    return std::any_of(deletionsAtRestart_->begin(), deletionsAtRestart_->end(),
                       [&](const std::string& path) { return DeletionTakes(path, upperTarget); });
}

// An existing system file stays unless the staged copy is strictly newer, at the two-second
// steps of DOS time stamps; the forced libraries are replaced whatever their dates.
bool FilePlacement::KeepsNewerSystemFile(const std::string& staged, const std::string& target) const {
    if (!platform::FileExists(target) || IsForcedLibrary(target)) return false;
    const auto stagedTime = platform::FileDosDateTime(staged);
    const auto targetTime = platform::FileDosDateTime(target);
    return !stagedTime || !targetTime || *stagedTime <= *targetTime;
}

// Creates a missing target folder and remembers it (ASCII upper case, once) so that the
// failure path can remove it again. False when the folder is not there afterwards; the
// staged way meets that when the file is moved.
bool FilePlacement::PrepareTargetFolder(const std::string& target) {
    const std::string folder = ContainingFolder(target);
    if (platform::DirectoryExists(folder)) return true;
    if (!platform::ForceDirectories(folder)) return false;
    const std::string recorded = AsciiUpperCase(folder);
    const auto known = profile_.CreateDirs.Active();
    const bool listed = std::any_of(known.begin(), known.end(),
                                    [&](const std::string& dir) { return AsciiUpperCase(dir) == recorded; });
    if (!listed) profile_.CreateDirs.Add(recorded);  // a full list simply stops recording
    return true;
}

bool FilePlacement::ReplaceTarget(const std::string& staged, const std::string& target) {
    if (ClearWithRetry(target)) {
        if (platform::RenameFile(staged, target)) return true;
        if (journal_) journal_->PutBack(target);  // the earlier file stays in use
    }
    state_.NotUpdatedFiles += ReportItem(target);
    platform::DeleteFile(staged);
    return false;
}

// The user's own copy of a preserved file is never touched; only a missing one is created.
// A kept copy counts as in place.
bool FilePlacement::CreatePreservedFile(const std::string& staged, const std::string& target) {
    if (platform::FileExists(target)) {
        platform::DeleteFile(staged);
        return true;
    }
    if (platform::RenameFile(staged, target)) return true;
    state_.NotCreatedFiles += ReportItem(target);
    platform::DeleteFile(staged);
    return false;
}

// True when no target is in the way any more; false when the user chose Ignore.
bool FilePlacement::ClearWithRetry(const std::string& target) {
    if (!platform::FileExists(target)) return true;
    bool cleared = ClearTarget(target);
    while (!cleared) {
        const std::string question = FormatText(profile_.FileLockedMessage, {target, profile_.ProductName});
        if (askRetry_(question) == platform::mrIgnore) return false;
        cleared = ClearTarget(target);
    }
    return true;
}

// Moved aside under the journal (kept until the run has succeeded); deleted without one.
bool FilePlacement::ClearTarget(const std::string& target) {
    if (journal_) return journal_->MoveAside(target);
    ClearReadOnly(target);
    return platform::DeleteFile(target);
}
