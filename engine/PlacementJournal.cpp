// Writing, reading and carrying out the placement journal.
#include "engine/PlacementJournal.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <exception>
#include <unordered_map>

#include "engine/RunFiles.h"
#include "platform/FileMoves.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "platform/LocaleText.h"
#include "platform/Registry.h"
#include "platform/RestartDeletions.h"
#include "platform/SecureRandom.h"
#include "profile/MessageFormat.h"

namespace {

// Every journal starts with this line; ParseJournal rejects a file whose first line differs from
// it in any character.
constexpr std::string_view JournalSignature = "morvane-journal 1";
// Fields are joined with tabs, and Escaped writes a tab inside a field as backslash-t, so
// splitting on tabs never cuts a field.
constexpr char FieldSeparator = '\t';
constexpr char FolderListSeparator = '|';  // no Windows path holds it
// Four bytes give eight hex digits, so a suffix is ".~mv" plus eight characters, twelve in all;
// ParseJournal accepts any suffix of four or more characters.
constexpr std::size_t SuffixRandomBytes = 4;

// RecoverUnfinishedRuns shows these with the journal's folder. The second is for a run whose
// commit line was written but which stopped before its backups and journal were removed.
constexpr const char* RolledBackFormat =
    "An installation into \"%s\" that did not finish was rolled back: the folder holds what it held before.";
constexpr const char* CompletedFormat = "An installation into \"%s\" that was not tidied up has been tidied up.";

// --- the record format -------------------------------------------------------------------

std::string Escaped(std::string_view field) {
    // A backslash is doubled. For example, C:\temp is written as C:\\temp, and Unescaped turns the
    // pair back into one backslash, so the t is not read as a tab.
    std::string text;
    for (const char c : field) {
        switch (c) {
        case '\\': text += "\\\\"; break;
        case '\t': text += "\\t"; break;
        case '\r': text += "\\r"; break;
        case '\n': text += "\\n"; break;
        default: text += c;
        }
    }
    return text;
}

std::string Unescaped(std::string_view field) {
    std::string text;
    for (std::size_t at = 0; at < field.size(); ++at) {
        // A lone backslash at the very end has nothing after it to decode, so it is kept as it
        // stands.
        if (field[at] != '\\' || at + 1 == field.size()) {
            text += field[at];
            continue;
        }
        // Any other escaped character, including a second backslash, stands for itself.
        const char code = field[++at];
        text += code == 't' ? '\t' : code == 'r' ? '\r' : code == 'n' ? '\n' : code;
    }
    return text;
}

// This makes one journal line: the fields are escaped, joined by tabs and ended by a newline.
// {"new", path} gives "new", a tab, the path and "\n".
std::string Record(std::initializer_list<std::string_view> fields) {
    std::string line;
    for (const std::string_view field : fields) {
        if (!line.empty()) line += FieldSeparator;
        line += Escaped(field);
    }
    return line + "\n";
}

// The line is split at every tab and each piece is unescaped. A line without a tab gives one
// field, and an empty line gives one empty field, so fields[0] always exists.
std::vector<std::string> Fields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(FieldSeparator, start);
        // When no tab is left, end is npos, and a length of npos takes the rest of the line.
        fields.push_back(Unescaped(line.substr(start, end == std::string_view::npos ? end : end - start)));
        if (end == std::string_view::npos) return fields;
        start = end + 1;
    }
}

// This is the word for each state in an entry-value line; EntryValueOf reads text and number back.
std::string StateName(TValueBefore::Kind kind) {
    switch (kind) {
    case TValueBefore::Kind::Text: return "text";
    case TValueBefore::Kind::Number: return "number";
    default: return "absent";
    }
}

// ApplyRecord passes at least three fields. The data is the fourth field when present, and
// RecordEntry always writes one, so an empty text reads back as empty.
TValueBefore EntryValueOf(const std::vector<std::string>& fields) {
    TValueBefore value;
    value.Name = fields[1];
    const std::string data = fields.size() > 3 ? fields[3] : std::string();
    if (fields[2] == "text") {
        value.State = TValueBefore::Kind::Text;
        value.Text = data;
    } else if (fields[2] == "number") {
        value.State = TValueBefore::Kind::Number;
        // strtoul stops at the first non-digit, so data that is not a number reads as 0.
        value.Number = static_cast<std::uint32_t>(std::strtoul(data.c_str(), nullptr, 10));
    }
    return value;
}

TClassesValueBefore ClassesValueOf(const std::vector<std::string>& fields) {
    // Any state word but "absent" means the key existed. Only "text" carries a value, so "empty"
    // gives an existing key with no value, which RestoreClassesValues deletes.
    TClassesValueBefore value{fields[1], fields[2] != "absent", std::nullopt};
    if (fields[2] == "text") value.Value = fields.size() > 3 ? fields[3] : std::string();
    return value;
}

// One parsed line into contents; paths recorded before keep their first kind.
void ApplyRecord(TJournalContents& contents, std::unordered_set<std::string>& seen,
                 const std::vector<std::string>& fields) {
    // The commit line needs no second field. Every other kind carries its path or name in
    // fields[1], and a shorter line is passed over.
    const std::string& kind = fields[0];
    if (kind == "committed") {
        contents.Committed = true;
        return;
    }
    if (fields.size() < 2) return;
    const std::string& path = fields[1];
    // A pending deletion may name a path that is also a target: it is kept apart.
    const std::string key = (kind == "pending" ? "pending " : "") + platform::UpperCaseText(path);
    // Entry, entry-value and classes lines bypass the seen set and are applied each time they
    // appear; the other kinds are matched by their upper-case path, so C:\A.DLL and c:\a.dll are
    // one path.
    const bool firstTime = kind == "entry-value" || kind == "entry" || kind == "classes" || seen.insert(key).second;
    if (!firstTime) return;
    if (kind == "folder") contents.CreatedFolders.push_back(path);
    else if (kind == "staging") contents.StagingFolder = path;
    else if (kind == "new") contents.NewFiles.push_back(path);
    else if (kind == "replaced") contents.ReplacedFiles.push_back(path);
    else if (kind == "pending") contents.CancelledDeletions.push_back(path);
    else if (kind == "classes" && fields.size() >= 3) contents.ClassesValues.push_back(ClassesValueOf(fields));
    else if (kind == "entry" && fields.size() >= 3) {
        // A later entry line overrides an earlier one: only the last name and its existed flag are
        // kept.
        contents.EntryName = path;
        contents.EntryExisted = fields[2] == "present";
    } else if (kind == "entry-value" && fields.size() >= 3) {
        contents.EntryValues.push_back(EntryValueOf(fields));
    }
}

// The suffix names this run's backups: a file moved aside becomes its target plus the suffix, and
// the random bytes make a clash with an existing file unlikely.
std::string RandomSuffix() {
    std::array<uint8_t, SuffixRandomBytes> bytes{};
    // When no random bytes can be had, a fixed set of four bytes is used, so a suffix is still
    // produced.
    if (!platform::FillSecureRandom(bytes.data(), bytes.size())) bytes = {0x4D, 0x56, 0x42, 0x4B};
    std::string suffix = ".~mv";
    for (const uint8_t byte : bytes) {
        std::array<char, 3> hex{};
        // Each byte becomes two lower-case hex digits; the three-character buffer holds them and
        // the terminating zero.
        std::snprintf(hex.data(), hex.size(), "%02x", byte);
        suffix += hex.data();
    }
    return suffix;
}

// --- undoing -----------------------------------------------------------------------------

void DeleteAnyFile(const std::string& path) {
    // The read-only attribute is cleared first, because Windows refuses to delete a read-only
    // file.
    ClearReadOnly(path);
    platform::DeleteFile(path);
}

// Puts a moved-aside file back; repeated, it finds no backup and leaves the target alone.
void PutBackFromBackup(const std::string& path, const std::string& suffix) {
    const std::string backup = path + suffix;
    if (!platform::FileExists(backup)) return;
    // Whatever the run wrote at the target is deleted first, so the rename into its place does not
    // meet an existing file.
    if (platform::FileExists(path)) DeleteAnyFile(path);
    platform::RenameFile(backup, path);
}

void RestoreEntry(const TJournalContents& contents) {
    // An empty name means RecordEntry was never reached, so the list of installed programs is left
    // alone.
    if (contents.EntryName.empty()) return;
    // An entry that did not exist before is removed whole. Otherwise each recorded value that was
    // absent is deleted, and all the present ones are written back together in one call.
    if (!contents.EntryExisted) {
        platform::DeleteUninstallEntry(contents.EntryName);
        return;
    }
    std::vector<platform::TEntryValue> present;
    for (const TValueBefore& value : contents.EntryValues) {
        if (value.State == TValueBefore::Kind::Text) present.push_back({value.Name, value.Text});
        else if (value.State == TValueBefore::Kind::Number) present.push_back({value.Name, value.Number});
        else platform::DeleteUninstallEntryValue(contents.EntryName, value.Name);
    }
    if (!present.empty()) platform::WriteUninstallEntry(contents.EntryName, present);
}

// The keys were recorded outermost first; they go back innermost first.
void RestoreClassesValues(const TJournalContents& contents) {
    for (auto value = contents.ClassesValues.rbegin(); value != contents.ClassesValues.rend(); ++value) {
        // For each key: a key that did not exist is deleted, a key that held a default text gets
        // it back, and a key that existed without one loses the default value the run set.
        if (!value->KeyExisted) platform::DeleteMachineClassesKey(value->Key);
        else if (value->Value) platform::WriteMachineClassesText(value->Key, "", *value->Value);
        else platform::DeleteMachineClassesValue(value->Key, "");
    }
}

// Deletions the run cancelled are scheduled again, but only those not yet scheduled, compared
// without case, so a second recovery does not list a path twice.
void ScheduleCancelledDeletions(const TJournalContents& contents) {
    if (contents.CancelledDeletions.empty()) return;
    const std::vector<std::string> scheduled = platform::PathsDeletedAtRestart();
    for (const std::string& path : contents.CancelledDeletions) {
        const bool still = std::any_of(scheduled.begin(), scheduled.end(), [&](const std::string& other) {
            return platform::SameTextIgnoringCase(other, path);
        });
        if (!still) platform::DeleteAtRestart(path);
    }
}

void RemoveEmptyFolders(const std::vector<std::string>& folders) {
    // The folders are taken in the reverse of the order recorded, so a folder recorded after its
    // parent is tried before the parent.
    for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) platform::RemoveEmptyFolder(*folder);
}

// The folders are joined with '|' for the unfinished-runs list value. FolderListItems splits them
// back and drops empty pieces, so "A||B" gives A and B, and an empty text gives nothing.
std::string FolderList(const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) {
        if (!text.empty()) text += FolderListSeparator;
        text += folder;
    }
    return text;
}

std::vector<std::string> FolderListItems(const std::string& text) {
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(FolderListSeparator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) folders.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return folders;
}

// After the journal is gone: the folders made before it, and the run's list entry.
void ForgetRun(const std::string& journalPath, const std::vector<std::string>& foldersBefore) {
    // The journal goes first and the list value last, so a stop in between still leaves the list
    // entry, and a later start finds no file and only tidies up.
    platform::DeleteFile(journalPath);
    RemoveEmptyFolders(foldersBefore);
    platform::DeleteMachineListValue(UnfinishedRunsKey, journalPath);
}

}  // namespace

// --- reading -----------------------------------------------------------------------------

std::optional<TJournalContents> ParseJournal(std::string_view text) {
    // Line one must be the signature and line two the suffix; the rest go through ApplyRecord.
    // nullopt means the text is no journal.
    TJournalContents contents;
    std::unordered_set<std::string> seen;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;  // a line cut by a kill never counts
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != JournalSignature) return std::nullopt;
            continue;
        }
        const std::vector<std::string> fields = Fields(line);
        if (lineNumber == 2) {
            // The suffix line must have exactly two fields and a suffix of at least four
            // characters, so "path + suffix" can never name the target itself.
            if (fields.size() != 2 || fields[0] != "suffix" || fields[1].size() < 4) return std::nullopt;
            contents.BackupSuffix = fields[1];
            continue;
        }
        ApplyRecord(contents, seen, fields);
    }
    // A text that ends after the signature line has no suffix, so it is rejected too.
    if (contents.BackupSuffix.empty()) return std::nullopt;
    return contents;
}

// --- carrying out ------------------------------------------------------------------------

void RollBackJournal(const TJournalContents& contents, const RollbackStepHook& afterStep) {
    // afterStep gets 1, 2, 3 and so on: once after the registry, once per new file, once per
    // replaced file and once at the end. With 2 new and 3 replaced files it is called with 1 to 7.
    int step = 0;
    const auto done = [&] {
        if (afterStep) afterStep(++step);
    };
    RestoreEntry(contents);
    RestoreClassesValues(contents);
    done();
    // New files are deleted in reverse order, and a file already gone is passed over, so a
    // rollback repeated after a stop carries on from where it was.
    for (auto path = contents.NewFiles.rbegin(); path != contents.NewFiles.rend(); ++path) {
        if (platform::FileExists(*path)) DeleteAnyFile(*path);
        done();
    }
    for (const std::string& path : contents.ReplacedFiles) {
        PutBackFromBackup(path, contents.BackupSuffix);
        done();
    }
    // The staging folder goes as a whole tree. Then cancelled deletions are scheduled again, and
    // the created folders are removed if empty, after the files in them are gone.
    if (!contents.StagingFolder.empty()) DeleteTree(contents.StagingFolder);
    ScheduleCancelledDeletions(contents);
    RemoveEmptyFolders(contents.CreatedFolders);
    done();
}

// After a commit the moved-aside originals are not needed. A backup that cannot be deleted now is
// deleted at the next restart instead.
void DiscardBackups(const TJournalContents& contents) {
    for (const std::string& path : contents.ReplacedFiles) {
        const std::string backup = path + contents.BackupSuffix;
        if (!platform::FileExists(backup)) continue;
        ClearReadOnly(backup);
        if (!platform::DeleteFile(backup)) platform::DeleteAtRestart(backup);
    }
}

// All per-run state is reset and a new suffix is chosen. The result is false when the file cannot
// be made or its first lines cannot be written; in the second case the file is closed and deleted.
bool TPlacementJournal::Start(const std::string& path, const std::vector<std::string>& foldersBefore) {
    path_ = path;
    foldersBefore_ = foldersBefore;
    contents_ = TJournalContents{};
    contents_.BackupSuffix = RandomSuffix();
    recorded_.clear();
    newFiles_.clear();
    cancelledDeletions_.clear();
    // Listed first: a kill right after the file is made still finds it.
    platform::WriteMachineListValue(UnfinishedRunsKey, path_, FolderList(foldersBefore_));
    if (!file_.Create(path_)) return false;
    // Written, not yet flushed: nothing has been changed so far, and the first batch's flush
    // takes these lines to the disk with it.
    if (file_.Append(std::string(JournalSignature) + "\n" + Record({"suffix", contents_.BackupSuffix}))) return true;
    file_.Close();
    platform::DeleteFile(path_);
    return false;
}

// Paths are stored and looked up in upper case, so every lookup ignores case, as Windows paths do.
bool TPlacementJournal::Recorded(const std::string& path) const {
    return recorded_.count(platform::UpperCaseText(path)) > 0;
}

bool TPlacementJournal::IsNewFile(const std::string& path) const {
    return newFiles_.count(platform::UpperCaseText(path)) > 0;
}

void TPlacementJournal::Remember(const std::string& path) { recorded_.insert(platform::UpperCaseText(path)); }

// Records only gather in memory; nothing reaches the file until WriteBatch.
void TPlacementJournal::Append(const std::string& record) { batch_ += record; }

void TPlacementJournal::RecordFolder(const std::string& path) {
    // A folder that exists already, or was recorded before, is not the run's to remove, so only a
    // missing folder is noted as created.
    if (Recorded(path) || platform::DirectoryExists(path)) return;
    Remember(path);
    contents_.CreatedFolders.push_back(path);
    Append(Record({"folder", path}));
}

void TPlacementJournal::RecordStagingFolder(const std::string& path) {
    contents_.StagingFolder = path;
    Append(Record({"staging", path}));
}

void TPlacementJournal::RecordFolderTree(const std::string& path) {
    for (const std::string& folder : MissingFolders(path)) RecordFolder(folder);
}

// The containing folders are recorded before the file, so the journal lists each new folder ahead
// of the files placed in it.
void TPlacementJournal::RecordTarget(const std::string& path) {
    if (Recorded(path)) return;
    RecordFolderTree(ContainingFolder(path));
    RecordFile(path, platform::FileExists(path));
}

// The paths are grouped by folder and each folder is read once, so checking whether files exist
// costs one folder listing instead of one check per file.
void TPlacementJournal::RecordTargets(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;  // in the order first met
    std::unordered_map<std::string, std::vector<std::string>> inFolder;
    for (const std::string& path : paths) {
        const std::string folder = ContainingFolder(path);
        auto [group, added] = inFolder.try_emplace(folder);
        if (added) folders.push_back(folder);
        group->second.push_back(path);
    }
    for (const std::string& folder : folders) {
        std::unordered_set<std::string> present;  // the folder's file names, upper case
        std::vector<platform::TFolderEntry> entries;
        // Names are compared in upper case. Subfolders and folder links are left out, so a
        // subfolder with a target's name does not count as an existing file.
        if (platform::ReadFolder(folder, entries)) {
            for (const platform::TFolderEntry& entry : entries)
                if (!entry.IsFolder && !entry.IsFolderLink) present.insert(platform::UpperCaseText(entry.Name));
        } else if (platform::DirectoryExists(folder)) {
            // A folder that cannot be listed: each file is looked at on its own.
            for (const std::string& path : inFolder[folder]) RecordTarget(path);
            continue;
        } else {
            RecordFolderTree(folder);  // not there yet: everything in it is new
        }
        for (const std::string& path : inFolder[folder]) {
            if (Recorded(path)) continue;
            // The name is what follows the folder and its backslash: C:\App\bin\a.dll in
            // C:\App\bin gives a.dll.
            const std::string name = path.substr(folder.size() + 1);
            // A file counts as replaced only when the listing shows it and FileExists agrees;
            // otherwise it is new.
            RecordFile(path, present.count(platform::UpperCaseText(name)) > 0 && platform::FileExists(path));
        }
    }
}

// A file present now will be moved aside and put back on rollback; a file absent now is new and is
// deleted on rollback.
void TPlacementJournal::RecordFile(const std::string& path, bool exists) {
    Remember(path);
    if (exists) {
        contents_.ReplacedFiles.push_back(path);
        Append(Record({"replaced", path}));
    } else {
        contents_.NewFiles.push_back(path);
        newFiles_.insert(platform::UpperCaseText(path));
        Append(Record({"new", path}));
    }
}

void TPlacementJournal::RecordCancelledDeletion(const std::string& path) {
    // Each path is recorded once, compared in upper case.
    if (!cancelledDeletions_.insert(platform::UpperCaseText(path)).second) return;
    contents_.CancelledDeletions.push_back(path);
    Append(Record({"pending", path}));
}

void TPlacementJournal::RecordClassesValue(const std::string& key, bool keyExisted,
                                           const std::optional<std::string>& value) {
    contents_.ClassesValues.push_back({key, keyExisted, value});
    // The state is "absent" for a key that did not exist, "text" for a key with a default text,
    // and "empty" for a key without one; a fourth field is written only when a value is given.
    const std::string state = !keyExisted ? "absent" : value ? "text" : "empty";
    Append(value ? Record({"classes", key, state, *value}) : Record({"classes", key, state}));
}

// This replaces any earlier entry in memory. Each value gets a line of its own, with a number
// written as decimal text: 4096 becomes "4096".
void TPlacementJournal::RecordEntry(const std::string& name, bool existed, const std::vector<TValueBefore>& values) {
    contents_.EntryName = name;
    contents_.EntryExisted = existed;
    contents_.EntryValues = values;
    Append(Record({"entry", name, existed ? "present" : "absent"}));
    for (const TValueBefore& value : values) {
        const std::string data = value.State == TValueBefore::Kind::Number ? std::to_string(value.Number) : value.Text;
        Append(Record({"entry-value", value.Name, StateName(value.State), data}));
    }
}

bool TPlacementJournal::WriteBatch() {
    // An empty batch writes nothing. On a failed append or flush the batch is kept, so a later
    // call writes it again.
    if (batch_.empty()) return true;
    if (!file_.Append(batch_) || !file_.Flush()) return false;
    batch_.clear();
    return true;
}

bool TPlacementJournal::MoveAside(const std::string& target) {
    if (!platform::FileExists(target)) return true;
    // A target's record must be on disk before the target is touched. An unrecorded target is
    // recorded and flushed first, and a failed flush returns false before the file is changed.
    if (!Recorded(target)) {
        RecordTarget(target);
        if (!WriteBatch()) return false;
    }
    // The run's own file (an entry placed twice), or a second replacement of a target whose
    // original is safe in its backup already.
    const std::string backup = target + contents_.BackupSuffix;
    if (newFiles_.count(platform::UpperCaseText(target)) || platform::FileExists(backup)) {
        ClearReadOnly(target);
        return platform::DeleteFile(target);
    }
    // Otherwise the original is renamed to the target plus the suffix, where PutBackFromBackup and
    // DiscardBackups look for it.
    return platform::RenameFile(target, backup);
}

void TPlacementJournal::PutBack(const std::string& target) {
    // Only a target that is now missing gets its backup back, so a file that was placed is not
    // overwritten.
    if (!platform::FileExists(target)) PutBackFromBackup(target, contents_.BackupSuffix);
}

void TPlacementJournal::Complete(const std::function<void()>& afterCommit) {
    // The commit line is flushed before the backups are discarded, so a stop after this point
    // leaves a committed journal, which a later start completes instead of rolling back.
    Append(Record({"committed"}));
    WriteBatch();
    contents_.Committed = true;
    // afterCommit runs after the commit is recorded and before the backups are discarded.
    if (afterCommit) afterCommit();
    DiscardBackups(contents_);
    Finish();
}

void TPlacementJournal::RollBack(const RollbackStepHook& afterStep) {
    // Pending lines are flushed first. The rollback then works from the contents in memory, and
    // Finish removes the journal and its list entry.
    WriteBatch();
    RollBackJournal(contents_, afterStep);
    Finish();
}

void TPlacementJournal::Finish() {
    // The file is closed before ForgetRun deletes it.
    file_.Close();
    ForgetRun(path_, foldersBefore_);
}

// --- a later start -----------------------------------------------------------------------

std::vector<TUnfinishedRun> UnfinishedRuns() {
    std::vector<TUnfinishedRun> runs;
    // Each listed value pairs a journal path with its '|'-joined list of folders.
    for (const auto& [path, folders] : platform::MachineListValues(UnfinishedRunsKey))
        runs.push_back({path, FolderListItems(folders)});
    return runs;
}

TRecovery RecoverUnfinishedRun(const TUnfinishedRun& run, const RollbackStepHook& afterStep) {
    // A journal still held by a live run is left for later, as is one that cannot be read now.
    if (platform::FileHeldByLiveRun(run.JournalPath)) return TRecovery::StillRunning;
    std::optional<TJournalContents> contents;
    // When the journal file is missing, contents stays empty, so only the folders and the list
    // entry are cleaned up and the run counts as forgotten.
    if (platform::FileExists(run.JournalPath)) {
        std::string text;
        try {
            text = ReadWholeFile(run.JournalPath);
        } catch (const std::exception&) {
            return TRecovery::StillRunning;  // cannot be read now: left for a later start
        }
        contents = ParseJournal(text);
        // A file that is no journal is not ours to delete; a run killed before its first
        // line reached the disk left an empty one.
        if (!contents && !text.empty()) {
            platform::DeleteMachineListValue(UnfinishedRunsKey, run.JournalPath);
            return TRecovery::Forgotten;
        }
    }
    // A committed journal only needs its backups discarded, and an uncommitted one is rolled back;
    // either way ForgetRun then deletes the journal and the list entry.
    TRecovery outcome = TRecovery::Forgotten;
    if (contents && contents->Committed) {
        DiscardBackups(*contents);
        outcome = TRecovery::Completed;
    } else if (contents) {
        RollBackJournal(*contents, afterStep);
        outcome = TRecovery::RolledBack;
    }
    ForgetRun(run.JournalPath, run.FoldersBefore);
    return outcome;
}

void RecoverUnfinishedRuns(const std::function<void(const std::string& text)>& say) {
    for (const TUnfinishedRun& run : UnfinishedRuns()) {
        // No step hook is passed. Only rolled-back and completed runs are reported; forgotten and
        // still-running ones say nothing.
        const TRecovery outcome = RecoverUnfinishedRun(run);
        if (!say) continue;
        const std::string folder = ContainingFolder(run.JournalPath);
        if (outcome == TRecovery::RolledBack) say(FormatText(RolledBackFormat, {folder}));
        if (outcome == TRecovery::Completed) say(FormatText(CompletedFormat, {folder}));
    }
}

void RecoverRunInFolder(const std::string& installationFolder) {
    if (installationFolder.empty()) return;
    const std::string journal = installationFolder + "\\" + JournalFileName;
    // Only the journal in this folder is looked at. No folders are passed for removal, and the
    // outcome is not used.
    if (platform::FileExists(journal)) RecoverUnfinishedRun({journal, {}});
}
