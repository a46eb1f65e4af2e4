// One installation run, all or nothing: preparation, the archive loop that extracts every
// payload part into the staging folder (each finished file is placed at once), the
// finishing step (file types, shortcuts, the uninstall log, the entry in the list of
// installed programs), and the failure path. Whatever the run changes on the machine goes
// through its placement journal, so the failure path puts back exactly what was there, and
// a run that is killed is put back by the next start (PlacementJournal.h).
//
// Every entry of the payload that is to be placed is placed intact, or the run fails: an
// entry the component passes over (wrong password, bad CRC, unknown method, a name it
// refuses, data cut short) or whose name cannot be placed ends the run on the failure path.
// What the product's rules leave out (excluded environments, a kept preserved file, a newer
// system file, a locked target the user chose to ignore) is no failure.
//
// When setup.exe carries a record of its payload (engine/PartDigests.h), each part is hashed
// while it is extracted; a part that does not match, a damaged record or a part too many
// ends the run on the failure path with a message of its own instead of the data-read error.
//
// The run shows nothing itself: the progress window (or nobody, in a silent run) gets its
// status texts, progress and questions through TRunDisplay.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FilePlacement.h"
#include "engine/PlacementJournal.h"
#include "engine/RunLog.h"
#include "engine/RunState.h"
#include "profile/PayloadRecord.h"
#include "profile/Profile.h"
#include "zip/VCLUnZip.h"

// What the run shows and asks; every member may be empty.
struct TRunDisplay {
    std::function<void(const std::string& text)> ShowStatus;
    std::function<void(int maximum)> SetProgressMaximum;
    std::function<void(int position)> SetProgress;
    // After each shortcut: the bar moves on by StepsPerShortcut and the window is repainted.
    std::function<void()> AfterShortcut;
    RetryQuestion AskRetry;
    std::function<void(const std::string& text)> ShowReport;  // information box, OK
    std::function<void(const std::string& text)> ShowError;   // error box, OK
    std::function<void()> Hide;                               // the window goes before the report
};

class TInstallationRun {
public:
    // unzip: the component that reads the payload (its OnStartUnZipInfo is the run's).
    // log: the run log of setup.exe, or null when none is kept; a silent run also keeps it
    // beside the uninstall log. foldersBefore: folders the Install command created for the
    // destination.
    TInstallationRun(TProductProfile& profile, TVCLUnZip& unzip, TRunDisplay display, std::string password,
                     TRunLog* log, bool silent, std::vector<std::string> foldersBefore);
    ~TInstallationRun();

    // The whole run; true when it finished, false after the failure path.
    bool Run();

    // The handlers of the component's events call these.
    void EntryWritten(int fileIndex);
    int CurrentPart() const { return currentPart_; }
    const TRunState& State() const { return state_; }

private:
    bool CheckRecord();
    bool Prepare();
    void CreateWorkingFolders();
    void StartFolderLog();
    std::string FolderLogPath() const;
    void CopySetupProgram();
    bool ExtractParts();
    void ExtractPart(int part);
    void RecordPartTargets();
    bool WriteDirectly(int index, std::string& destFile);
    bool EveryEntryPlaced();
    void RecordFinishingTargets();
    void FinishInstall();
    void WriteUninstallLogAside();
    void RegisterInstallation();
    void CreateShortcutsWithProgress();
    void ReportAndRunProgram();
    void AbortInstall();
    void Status(const std::string& suffix);
    void Log(const std::string& text);

    TProductProfile& profile_;
    TVCLUnZip& unzip_;
    TRunDisplay display_;
    std::string password_;
    TRunLog* log_;
    bool silent_;
    std::vector<std::string> foldersBefore_;

    TRunState state_;
    TPlacementJournal journal_;
    std::unique_ptr<FilePlacement> placement_;
    std::string folderLogPath_;
    int currentPart_ = 0;
    int placedCount_ = 0;
    bool registered_ = false;       // the entry in the list of installed programs is written
    std::vector<bool> written_;     // per entry of the current part: reported written
    std::vector<std::string> directTargets_;  // per entry of the current part: written in place
    std::string failure_;           // why the run fails, for the run log
    std::optional<TPayloadRecord> record_;  // of the payload, when setup.exe carries one
    std::string payloadFailure_;    // the payload does not match the record: shown instead of the data-read error
};
