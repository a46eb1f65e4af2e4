// The distribution folder changed as one step: after a run it holds either all of the old
// files or all of the new ones, also when a rename fails or the run is killed half-way.
//
// Everything new is written beside the old files under a temporary name (NAME.mvpack-new,
// the spool NAME.mvpack-spool) and flushed to the disk. The commit then writes a journal
// (mvpack.mvpack-commit) naming each file it replaces or adds, moves each old file to its
// backup name (NAME.mvpack-old), moves the new files in, and marks the commit done by
// renaming the journal to mvpack.mvpack-committed. Only then do the backups go. A failed
// rename moves every old file back, so that the folder is as before. What a killed run left
// is found by the next run into the folder: with a journal it moves the backups back (the
// commit was cut short), and then it removes every file of those names.
#pragma once

#include <string>
#include <vector>

class PackReport;

class DistributionChange {
public:
    // Makes the folder when it is missing, or first puts in order what an earlier run that was
    // killed left in it. Raises EWriteFailed.
    DistributionChange(const std::string& folder, PackReport& report);
    // Removes the temporary files of a change that was not committed, and the folder when the
    // run made it and it is empty.
    ~DistributionChange();
    DistributionChange(const DistributionChange&) = delete;
    DistributionChange& operator=(const DistributionChange&) = delete;

    // The path of the file name in the folder.
    std::string InFolder(const std::string& name) const;
    // Where the new file name is written until the commit.
    std::string NewFile(const std::string& name);
    // Where the spool of the run is written, named after name.
    std::string SpoolFile(const std::string& name);
    // A temporary file no longer needed.
    void Remove(const std::string& path);

    // Gives the new file of each of names (complete, written by way of NewFile) its name,
    // replacing the old file of that name: all or nothing. Raises EWriteFailed, with the
    // folder as before (or, when even moving an old file back failed, with the journal that
    // lets the next run move it back).
    void Commit(const std::vector<std::string>& names);

private:
    struct Item;
    enum class Stage { Untouched, BackedUp, MovedIn };

    std::vector<Item> PrepareCommit(const std::vector<std::string>& names) const;
    void WriteJournal(const std::vector<Item>& items);
    bool Move(const std::string& from, const std::string& to);
    void MoveOrRollBack(std::vector<Item>& items, std::size_t index, Stage stage);
    bool RollBack(const std::vector<Item>& items);
    void RemoveBackups(const std::vector<Item>& items);

    const std::string folder_;
    PackReport& report_;
    std::vector<std::string> temporary_;
    bool madeFolder_ = false;
    int renames_ = 0;
};
