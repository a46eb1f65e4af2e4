// The all-or-nothing change of the distribution folder (see DistFolder.h): the temporary
// files, the commit with its journal and backups, and the putting in order of what a killed
// run left behind.
#include "DistFolder.h"

#include "PackErrors.h"
#include "PackReport.h"
#include "TestHooks.h"
#include "platform/FileMoves.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"

#include <sstream>

namespace {

constexpr const char* NewFileSuffix = ".mvpack-new";
constexpr const char* SpoolSuffix = ".mvpack-spool";
constexpr const char* BackupSuffix = ".mvpack-old";
constexpr const char* JournalName = "mvpack.mvpack-commit";
constexpr const char* CommittedName = "mvpack.mvpack-committed";
// Every file that a run makes in the folder ends in one of these.
constexpr const char* RunFileSuffixes[] = {".mvpack-new", ".mvpack-spool", ".mvpack-old", ".mvpack-commit",
                                           ".mvpack-committed"};
// A journal line: a word, one blank and the file's name.
constexpr const char* ReplacesWord = "replaces";
constexpr const char* AddsWord = "adds";

struct TJournalLine {
    std::string Name;
    bool Replaces = false;  // an old file of that name was there, and has a backup while the commit runs
};

std::string JournalText(const std::vector<TJournalLine>& lines) {
    std::string text;
    for (const TJournalLine& line : lines) text += std::string(line.Replaces ? ReplacesWord : AddsWord) + " " + line.Name + "\n";
    return text;
}

std::vector<TJournalLine> ParseJournal(const std::string& path) {
    std::string text;
    try {
        text = ReadWholeFile(path);
    } catch (const EStreamError& e) {
        throw EWriteFailed(e.what());
    }
    std::vector<TJournalLine> lines;
    std::istringstream input(text);
    std::string line;
    while (std::getline(input, line)) {
        const std::size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        if (blank == std::string::npos || (word != ReplacesWord && word != AddsWord))
            throw EWriteFailed(path + ": not a journal of mvpack; remove it by hand");
        lines.push_back({line.substr(blank + 1), word == ReplacesWord});
    }
    return lines;
}

bool IsRunFile(const std::string& name) {
    for (const char* suffix : RunFileSuffixes)
        if (name.ends_with(suffix)) return true;
    return false;
}

// With the journal of a commit that a kill cut short: every old file back in its place and
// every added file gone, as the folder was before that run.
void RollBackEarlierCommit(const std::string& folder, PackReport& report) {
    const std::string journal = platform::PathInFolder(folder, JournalName);
    for (const TJournalLine& line : ParseJournal(journal)) {
        const std::string path = platform::PathInFolder(folder, line.Name);
        const std::string backup = path + BackupSuffix;
        if (platform::FileExists(backup)) {
            if (!platform::MoveFileReplacing(backup, path))
                throw EWriteFailed(path + ": cannot be restored from " + backup + ", left by an interrupted run");
            report.Line(line.Name + ": restored, an interrupted run had replaced it");
        } else if (!line.Replaces && platform::FileExists(path)) {
            if (!platform::DeleteFile(path))
                throw EWriteFailed(path + ": added by an interrupted run, and cannot be removed");
        }
    }
    platform::FlushFolder(folder);
}

// What an earlier run that was killed left in the folder: its commit rolled back when it was
// cut short, then every file it made removed.
void PutEarlierRunInOrder(const std::string& folder, PackReport& report) {
    if (platform::FileExists(platform::PathInFolder(folder, JournalName))) RollBackEarlierCommit(folder, report);
    std::vector<platform::TFolderEntry> entries;
    if (!platform::ReadFolder(folder, entries)) throw EWriteFailed(folder + ": cannot read this folder");
    int removed = 0;
    for (const platform::TFolderEntry& entry : entries) {
        if (entry.IsFolder || !IsRunFile(entry.Name)) continue;
        const std::string path = platform::PathInFolder(folder, entry.Name);
        if (!platform::DeleteFile(path)) throw EWriteFailed(path + ": left by an earlier run, and cannot be removed");
        ++removed;
    }
    if (removed > 0)
        report.Line("removed " + std::to_string(removed) + " file(s) that an interrupted run left in " + folder);
}

}  // namespace

struct DistributionChange::Item {
    std::string Name;
    std::string Path;
    std::string NewPath;
    std::string BackupPath;
    bool Replaces = false;
    Stage Done = Stage::Untouched;
};

DistributionChange::DistributionChange(const std::string& folder, PackReport& report)
    : folder_(folder), report_(report) {
    if (platform::DirectoryExists(folder)) {
        PutEarlierRunInOrder(folder, report);
        return;
    }
    if (!platform::ForceDirectories(folder)) throw EWriteFailed(folder + ": cannot create this folder");
    madeFolder_ = true;
}

DistributionChange::~DistributionChange() {
    for (const std::string& path : temporary_) platform::DeleteFile(path);
    if (madeFolder_) platform::RemoveEmptyFolder(folder_);
}

std::string DistributionChange::InFolder(const std::string& name) const {
    return platform::PathInFolder(folder_, name);
}

std::string DistributionChange::NewFile(const std::string& name) {
    return temporary_.emplace_back(InFolder(name) + NewFileSuffix);
}

std::string DistributionChange::SpoolFile(const std::string& name) {
    return temporary_.emplace_back(InFolder(name) + SpoolSuffix);
}

void DistributionChange::Remove(const std::string& path) {
    platform::DeleteFile(path);
    std::erase(temporary_, path);
}

// Every new file on the disk, and what stands in the way refused before the first rename: a
// folder of the name, or (on Windows a backup that could not be removed afterwards) a
// read-only file.
std::vector<DistributionChange::Item> DistributionChange::PrepareCommit(const std::vector<std::string>& names) const {
    std::vector<Item> items;
    for (const std::string& name : names) {
        Item item;
        item.Name = name;
        item.Path = InFolder(name);
        item.NewPath = item.Path + NewFileSuffix;
        item.BackupPath = item.Path + BackupSuffix;
        if (platform::DirectoryExists(item.Path))
            throw EWriteFailed(item.Path + ": is a folder, and a file cannot replace it");
        if (platform::IsReadOnlyFile(item.Path))
            throw EWriteFailed(item.Path + ": is read-only and cannot be replaced");
        if (!platform::FlushFile(item.NewPath)) throw EWriteFailed(item.NewPath + ": cannot be written to the disk");
        item.Replaces = platform::FileExists(item.Path);
        items.push_back(std::move(item));
    }
    return items;
}

void DistributionChange::WriteJournal(const std::vector<Item>& items) {
    std::vector<TJournalLine> lines;
    for (const Item& item : items) lines.push_back({item.Name, item.Replaces});
    const std::string journal = InFolder(JournalName);
    const std::string written = NewFile(JournalName);
    try {
        WriteWholeFile(written, JournalText(lines));
    } catch (const EStreamError& e) {
        throw EWriteFailed(e.what());
    }
    if (!platform::FlushFile(written) || !platform::MoveFileReplacing(written, journal) ||
        !platform::FlushFolder(folder_))
        throw EWriteFailed(journal + ": cannot be written");
    Remove(written);
}

// One rename of the commit (counted, so that the test build can refuse any of them).
bool DistributionChange::Move(const std::string& from, const std::string& to) {
    ++renames_;
    return !TestRenameFails(renames_) && platform::MoveFileReplacing(from, to);
}

// Takes items[index] to stage: its old file to the backup, or its new file in. A failure
// moves everything back and raises EWriteFailed.
void DistributionChange::MoveOrRollBack(std::vector<Item>& items, std::size_t index, Stage stage) {
    Item& item = items[index];
    const bool moved = stage == Stage::BackedUp ? Move(item.Path, item.BackupPath) : Move(item.NewPath, item.Path);
    if (moved) {
        item.Done = stage;
        return;
    }
    const std::string failure = item.Path + ": cannot be replaced";
    if (!RollBack(items))
        throw EWriteFailed(failure + "; moving the old files back failed as well: the next run of mvpack into " +
                           folder_ + " moves them back from their *" + BackupSuffix + " copies");
    throw EWriteFailed(failure + "; the folder is left as it was");
}

// Moves every old file back from its backup and removes every added file; false when one of
// them did not move (the journal then stays for the next run).
bool DistributionChange::RollBack(const std::vector<Item>& items) {
    bool restored = true;
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (item->Done == Stage::Untouched) continue;
        if (item->Replaces) restored = platform::MoveFileReplacing(item->BackupPath, item->Path) && restored;
        else restored = platform::DeleteFile(item->Path) && restored;
        TestPoint("commit-rollback");
    }
    if (!restored) return false;
    platform::FlushFolder(folder_);
    return platform::DeleteFile(InFolder(JournalName));
}

void DistributionChange::RemoveBackups(const std::vector<Item>& items) {
    for (const Item& item : items)
        if (item.Replaces && !platform::DeleteFile(item.BackupPath))
            report_.Warning(item.BackupPath + ": the replaced file cannot be removed (is it in use?); the next run "
                            "of mvpack into this folder removes it");
    platform::DeleteFile(InFolder(CommittedName));
}

void DistributionChange::Commit(const std::vector<std::string>& names) {
    std::vector<Item> items = PrepareCommit(names);
    WriteJournal(items);
    TestPoint("commit-journal");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].Replaces) continue;
        MoveOrRollBack(items, i, Stage::BackedUp);
        TestPoint("commit-backup");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        MoveOrRollBack(items, i, Stage::MovedIn);
        std::erase(temporary_, items[i].NewPath);
        TestPoint("commit-move");
    }
    // The commit point: from here on the next run keeps the new files.
    if (!platform::FlushFolder(folder_) || !Move(InFolder(JournalName), InFolder(CommittedName))) {
        const bool restored = RollBack(items);
        throw EWriteFailed(InFolder(JournalName) + ": cannot be marked done; " +
                           (restored ? "the folder is left as it was" : "the next run of mvpack restores it"));
    }
    platform::FlushFolder(folder_);
    madeFolder_ = false;
    TestPoint("commit-done");
    RemoveBackups(items);
}
