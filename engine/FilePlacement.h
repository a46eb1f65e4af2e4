// PlaceFile: moves one extracted file from the staging folder to its place and applies the
// product's rules (a file that no earlier one stands in the way of may be written in its
// place at once, DirectTargetOf): excluded environments stay behind, SYSTEM\ entries go to the system folder
// (an existing file there only gives way to a newer one, except the forced libraries), target
// folders are created and remembered, the user's preserved files are kept, and a target in
// use is retried as long as the user asks. What could not be placed goes to the report;
// what was placed below InstallDir goes to the uninstall list.
//
// With a placement journal, a file in the way is moved aside rather than deleted, so that
// the run can be undone; a target that cannot be filled gets its earlier file back at once.
//
// Paths come from the entry's name cleaned exactly as extraction cleans it, so the staged
// file is the one extraction wrote, and no name can reach outside InstallDir (or outside the
// system folder for SYSTEM\ entries).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PlacementJournal.h"
#include "engine/RunState.h"
#include "platform/Ui.h"
#include "profile/Profile.h"

// The question asked when a target cannot be deleted; it gets the formatted text and answers
// mrRetry or mrIgnore (anything but mrIgnore counts as Retry).
using RetryQuestion = std::function<platform::MessageResult(const std::string& text)>;

class FilePlacement {
public:
    // An empty question falls back to the platform's warning message box. Without a
    // journal, a file in the way is deleted.
    FilePlacement(TProductProfile& profile, TRunState& state, RetryQuestion askRetry,
                  TPlacementJournal* journal = nullptr);

    // fullName: the entry's stored path, relative, as the component reports it. False when
    // the entry has no name that could be placed (nothing was done); true when it was
    // placed or left out by the product's rules (reported where the rules say so).
    bool PlaceFile(std::string_view fullName);
    // Where PlaceFile would put the entry; empty when the rules leave it out or its name
    // cannot be placed.
    std::string TargetOf(std::string_view fullName) const;
    // The paths that the system will delete at the next restart, as the run read them before
    // a part: a target that none of them takes is placed without asking the system's list
    // again. Until this is called, every placement asks.
    void KnowDeletionsAtRestart(const std::vector<std::string>& paths);
    // Where the entry may be written at once rather than into the staging folder, with no
    // move afterwards: its target, when that is an ordinary file of the installation (not a
    // system file, not a preserved one) that the journal recorded as new and that no known
    // deletion at restart takes. Makes the target's folder. Empty: the entry is staged.
    std::string DirectTargetOf(std::string_view fullName);
    // An entry written at once to its DirectTargetOf is in place: it joins the uninstall list.
    void TakeDirectFile(const std::string& target);

private:
    bool MayBeDeletedAtRestart(const std::string& target) const;
    bool KeepsNewerSystemFile(const std::string& staged, const std::string& target) const;
    bool PrepareTargetFolder(const std::string& target);
    // Both true when the file is in place afterwards; false after reporting the failure.
    bool ReplaceTarget(const std::string& staged, const std::string& target);
    bool CreatePreservedFile(const std::string& staged, const std::string& target);
    bool ClearWithRetry(const std::string& target);
    bool ClearTarget(const std::string& target);

    TProductProfile& profile_;
    TRunState& state_;
    RetryQuestion askRetry_;
    TPlacementJournal* journal_;
    std::optional<std::vector<std::string>> deletionsAtRestart_;  // upper case
};
