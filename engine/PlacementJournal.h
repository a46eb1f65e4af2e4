// The placement journal: what an installation run has changed on the machine, kept on disk
// so that the run can be undone exactly, by the run itself on its failure path or, when the
// process was killed, by the next start of setup.exe or of the uninstaller.
//
// Nothing the run replaces is deleted while the run goes on. An existing file in its way is
// renamed in its own folder (same volume: no copy, no extra space) to its path followed by
// the run's backup suffix, which keeps its bytes, attributes and times; undoing renames it
// back. What the run creates is named in the journal before it is made. Registry values the
// run overwrites are written down with their earlier values first.
//
// The cost stays flat: the journal is written in batches (one per payload part, one before
// the finishing step), each flushed to disk once, before anything of the batch is touched.
// A batch names every target of the part as either "new" (nothing there: undoing deletes
// it) or "replaced" (something there: undoing puts its backup back if it was moved). A
// replaced target whose backup does not exist was never touched, or was put back already,
// so every step of undoing can be repeated: a kill during the rollback is rolled back again.
//
// The file, text in UTF-8, one record a line, fields separated by tabs (backslash, tab, CR
// and LF escaped as \\ \t \r \n):
//   morvane-journal 1                     first line
//   suffix  <backup suffix>               second line: ".~mv" and 8 random hex digits
//   folder  <path>                        a folder the run creates
//   staging <path>                        the staging folder (emptied and removed)
//   new     <path>                        a file the run may create where none was
//   replaced <path>                       a file that was there before the run
//   pending <path>                        a deletion at restart the run may cancel
//   classes <key> absent|empty|text [<value>]      a file-type key's default value before
//   entry   <name> absent|present                  the installed-programs entry before
//   entry-value <name> absent|text|number [<data>] one of its values before
//   committed                             the run succeeded: only the cleanup is left
// A path that appears twice counts as recorded the first time (a pending deletion apart
// from the files).
//
// While a run goes on it holds its journal open so that nobody else may write or delete
// it: a second program that finds the journal held leaves it alone. The journal's path is
// also listed in the machine-wide list of unfinished runs (the registry, where only
// administrators write), with the folders that were made for the run before its journal
// could exist; that list is how a later start finds it. A journal that the list lost (the
// list is not flushed to disk) is found by the next run into the same folder, and by the
// uninstaller of that folder.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/DurableFile.h"

// The journal's name in the installation folder.
inline constexpr const char* JournalFileName = "~setup.journal";
// The machine-wide list of unfinished runs: below HKEY_LOCAL_MACHINE\SOFTWARE.
inline constexpr const char* UnfinishedRunsKey = "Morvane\\Unfinished installations";

// One registry value as it was before the run.
struct TValueBefore {
    enum class Kind { Absent, Text, Number };
    std::string Name;  // the key (file types) or the value name (installed-programs entry)
    Kind State = Kind::Absent;
    std::string Text;
    std::uint32_t Number = 0;
};

// A file-type key's default value as it was before the run.
struct TClassesValueBefore {
    std::string Key;
    bool KeyExisted = false;
    std::optional<std::string> Value;  // absent: the key had no default value (or no key)
};

// What a journal says; the same whether the run holds it in memory or a later start reads it.
struct TJournalContents {
    std::string BackupSuffix;
    std::vector<std::string> CreatedFolders;  // outermost first
    std::string StagingFolder;
    std::vector<std::string> NewFiles;
    std::vector<std::string> ReplacedFiles;
    std::vector<std::string> CancelledDeletions;
    std::vector<TClassesValueBefore> ClassesValues;
    std::string EntryName;                // empty: the run recorded no entry
    bool EntryExisted = false;
    std::vector<TValueBefore> EntryValues;
    bool Committed = false;
};

// Parses a journal's text; absent when it is not a journal (wrong first line, no suffix).
std::optional<TJournalContents> ParseJournal(std::string_view text);

// Called between the steps of undoing (after each one, with its number from 1): the tests'
// way of stopping a rollback half-way. May be empty.
using RollbackStepHook = std::function<void(int step)>;

// Undoes what contents name: the installed-programs entry and the file-type values are put
// back, new files deleted, moved-aside files renamed back over whatever took their place,
// the staging folder removed, cancelled deletions at restart scheduled again, and created
// folders removed when empty (innermost first). Failures are passed over; every step can be
// repeated.
void RollBackJournal(const TJournalContents& contents, const RollbackStepHook& afterStep = {});
// The end of a committed run: the moved-aside files are deleted (a file still in use is
// left to be deleted at the next restart).
void DiscardBackups(const TJournalContents& contents);

class TPlacementJournal {
public:
    // Starts the journal at path, replacing a file of that name. foldersBefore: folders made
    // for this run before the journal (the installation folder the Install command created),
    // removed when empty after the journal itself is gone. False when the journal cannot be
    // written: the run must not begin.
    bool Start(const std::string& path, const std::vector<std::string>& foldersBefore);
    bool Started() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }
    const TJournalContents& Contents() const { return contents_; }

    // Records of the next batch; nothing reaches the disk before WriteBatch.
    void RecordFolder(const std::string& path);
    // A folder and each missing folder on its way, outermost first.
    void RecordFolderTree(const std::string& path);
    void RecordStagingFolder(const std::string& path);
    // A file the run may write: "new" when nothing is there, "replaced" otherwise; each
    // missing folder on its way is recorded as a folder first.
    void RecordTarget(const std::string& path);
    // The same for many targets, as a part's entries come: each folder is looked at once (its
    // listing tells which targets are there already), so a batch of thousands of files costs
    // a listing per folder rather than a look per file.
    void RecordTargets(const std::vector<std::string>& paths);
    // Whether the run recorded path as a file of its own making (none was there before it).
    bool IsNewFile(const std::string& path) const;
    void RecordCancelledDeletion(const std::string& path);
    void RecordClassesValue(const std::string& key, bool keyExisted, const std::optional<std::string>& value);
    void RecordEntry(const std::string& name, bool existed, const std::vector<TValueBefore>& values);
    // Appends the batch to the file and waits until it is on disk. False when it could not
    // be written: nothing of the batch may be touched then.
    bool WriteBatch();

    // Makes room for a new file at target: a file of the run's own there is deleted, one that
    // was there before is renamed to its backup (a target never recorded is recorded and
    // written first). True when nothing is in the way any more.
    bool MoveAside(const std::string& target);
    // Gives a target whose new file could not be put in place its earlier file back.
    void PutBack(const std::string& target);

    // Success: writes the commit record, deletes the backups, then the journal, and takes
    // the run off the machine-wide list.
    void Complete(const std::function<void()>& afterCommit = {});
    // Failure: undoes everything, then removes the journal and the run's list entry.
    void RollBack(const RollbackStepHook& afterStep = {});

private:
    bool Recorded(const std::string& path) const;
    void RecordFile(const std::string& path, bool exists);
    void Remember(const std::string& path);
    void Append(const std::string& record);
    void Finish();

    platform::TDurableFile file_;
    std::string path_;
    std::vector<std::string> foldersBefore_;
    TJournalContents contents_;
    std::unordered_set<std::string> recorded_;  // paths in upper case
    std::unordered_set<std::string> newFiles_;  // paths in upper case
    std::unordered_set<std::string> cancelledDeletions_;  // paths in upper case
    std::string batch_;
};

// The path and the folders made before it, as the machine-wide list keeps them.
struct TUnfinishedRun {
    std::string JournalPath;
    std::vector<std::string> FoldersBefore;
};
std::vector<TUnfinishedRun> UnfinishedRuns();

// What a later start did about one unfinished run.
enum class TRecovery { RolledBack, Completed, StillRunning, Forgotten };

// Finishes one unfinished run found on the machine: a run that still holds its journal is
// left alone; a committed one gets its cleanup; any other is rolled back. The journal and
// the list entry go afterwards; so do the folders made before the journal, when empty.
TRecovery RecoverUnfinishedRun(const TUnfinishedRun& run, const RollbackStepHook& afterStep = {});

// At the start of setup.exe or of the uninstaller: finishes every unfinished run listed on
// the machine, and tells say (may be empty) what it did, one text a run.
void RecoverUnfinishedRuns(const std::function<void(const std::string& text)>& say);
// The same for a journal left in an installation folder (empty: none), listed or not.
void RecoverRunInFolder(const std::string& installationFolder);
