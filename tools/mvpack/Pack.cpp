// The packing run. Everything new is written under a temporary name in DIST_FOLDER: the spool,
// each part (verified by reading it back) and each copied file. Only when all of them are
// complete do they take their real names, each replacing its old file at once; a run that
// fails before that removes its temporary files and leaves the folder as it was.
#include "Pack.h"

#include "PackErrors.h"
#include "PackReport.h"
#include "PartFiles.h"
#include "PartPlan.h"
#include "PayloadSpool.h"
#include "PayloadTree.h"
#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"
#include "profile/PayloadNames.h"
#include "profile/ProductValues.h"
#include "profile/Profile.h"

#include <thread>

namespace {

constexpr const char* NewFileSuffix = ".mvpack-new";
constexpr const char* SpoolSuffix = ".mvpack-spool";

// Temporary files of the run, removed when the run ends unless they took their real names,
// and the distribution folder when the run made it and leaves it empty.
class TemporaryFiles {
public:
    TemporaryFiles() = default;
    ~TemporaryFiles() {
        for (const std::string& path : paths_) platform::DeleteFile(path);
        if (!madeFolder_.empty()) platform::RemoveEmptyFolder(madeFolder_);
    }
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;

    void MakeFolder(const std::string& folder) {
        if (platform::DirectoryExists(folder)) return;
        if (!platform::ForceDirectories(folder)) throw EWriteFailed(folder + ": cannot create this folder");
        madeFolder_ = folder;
    }
    std::string Add(const std::string& path) { return paths_.emplace_back(path); }
    void Remove(const std::string& path) {
        platform::DeleteFile(path);
        std::erase(paths_, path);
    }
    // Gives the file its real name, replacing a file of that name.
    void Commit(const std::string& path, const std::string& finalPath) {
        if (!platform::MoveFileReplacing(path, finalPath)) throw EWriteFailed(finalPath + ": cannot be replaced");
        std::erase(paths_, path);
        madeFolder_.clear();
    }

private:
    std::vector<std::string> paths_;
    std::string madeFolder_;
};

// Temporary files ready to take their real names: temporary path, final path.
using ReadyFiles = std::vector<std::pair<std::string, std::string>>;

// A file copied into the distribution folder under its name there.
struct TCopy {
    std::string source;
    std::string name;
};

std::string BuildPassword() {
    std::string password = product_values::ArchivePassword();
    if (password.empty())
        throw EBadInput("this build has no archive password: configure it with -DMORVANE_ARCHIVE_PASSWORD");
    return password;
}

std::vector<TCopy> CopiesOf(const TPackOptions& options) {
    std::vector<TCopy> copies;
    if (!options.setupFile.empty()) copies.push_back({options.setupFile, options.setupName});
    if (!options.readmeFile.empty()) copies.push_back({options.readmeFile, "readme.txt"});
    if (!options.licenseFile.empty()) copies.push_back({options.licenseFile, "license.txt"});
    if (!options.iniFile.empty())
        copies.push_back({options.iniFile, ChangeFileExtension(options.setupName, OverrideExtension)});
    for (const TCopy& copy : copies)
        if (!platform::FileExists(copy.source)) throw EBadInput(copy.source + ": no such file");
    return copies;
}

void CheckPartSizes(const TPackOptions& options, const std::vector<TSpooledEntry>& entries,
                    const std::vector<std::vector<std::size_t>>& parts) {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const uint64_t size = PartSize(entries, parts[k]);
        const std::string name = PartName(options, static_cast<int>(k) + 1);
        if (options.maxPartSize && size > *options.maxPartSize)
            throw EBadInput(name + " would be " + std::to_string(size) + " bytes, more than --max-part-size " +
                            std::to_string(*options.maxPartSize));
    }
}

// A file of the distribution folder.
std::string InDist(const TPackOptions& options, const std::string& name) {
    return platform::PathInFolder(options.distFolder, name);
}

void WarnOfStaleParts(const TPackOptions& options, int partCount, PackReport& report) {
    const std::string stale = PartName(options, partCount + 1);
    if (platform::FileExists(InDist(options, stale)))
        report.Warning(InDist(options, stale) + ": left from another build; the setup program of this build reads " +
                       std::to_string(partCount) + " part(s) and not this one");
}

// Cuts the parts from the spool under temporary names, then reads each back.
void WriteParts(const TPackOptions& options, const std::string& spool, const std::vector<TSpooledEntry>& entries,
                const std::vector<std::vector<std::size_t>>& parts, const std::string& password,
                TemporaryFiles& temporary, ReadyFiles& ready, PackReport& report) {
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string finalPath = InDist(options, PartName(options, static_cast<int>(k) + 1));
        const std::string path = temporary.Add(finalPath + NewFileSuffix);
        WritePart(spool, entries, parts[k], password, path);
        ready.emplace_back(path, finalPath);
    }
    temporary.Remove(spool);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string name = PartName(options, static_cast<int>(k) + 1);
        VerifyPart(ready[k].first, name, entries, parts[k], password, std::thread::hardware_concurrency());
        report.Line(name + ": " + std::to_string(parts[k].size()) + " entries, " +
                    std::to_string(PartSize(entries, parts[k])) + " bytes, verified");
    }
}

void CopyFiles(const TPackOptions& options, const std::vector<TCopy>& copies, TemporaryFiles& temporary,
               ReadyFiles& ready, PackReport& report) {
    for (const TCopy& copy : copies) {
        const std::string finalPath = InDist(options, copy.name);
        const std::string path = temporary.Add(finalPath + NewFileSuffix);
        if (!platform::CopyFileReplacing(copy.source, path)) throw EWriteFailed(finalPath + ": cannot be written");
        ready.emplace_back(path, finalPath);
        report.Line(copy.name + ": copied from " + copy.source);
    }
}

}  // namespace

int BuildArchiveCount() {
    TProductProfile profile;
    product_values::StorePayload(profile);
    return profile.ArchiveCount;
}

std::string PartName(const TPackOptions& options, int part) {
    return ArchiveNameFor(options.setupName) + PartSuffix(part);
}

int PackDistribution(const TPackOptions& options, PackReport& report) {
    const std::string password = BuildPassword();
    const int partCount = BuildArchiveCount();
    const std::vector<TCopy> copies = CopiesOf(options);
    const TPayloadTree tree = ScanPayload(options.payloadFolder, options.distFolder);
    for (const std::string& skipped : tree.Skipped) report.Warning(skipped);
    RequireEnoughFiles(tree.FileCount, partCount);

    TemporaryFiles temporary;
    temporary.MakeFolder(options.distFolder);
    report.Start(tree.FileCount, tree.FileBytes, partCount);
    for (const TPayloadItem* folder : EmptyFolders(tree))
        report.Line(folder->StoredName + ": holds no file, so setup.exe will not install this folder");
    const std::string spool = temporary.Add(InDist(options, PartName(options, 1) + SpoolSuffix));
    const std::vector<TSpooledEntry> entries =
        SpoolPayload(tree.Items, password, spool, std::thread::hardware_concurrency(),
                     [&](const TPayloadItem& item, const TSpooledEntry* entry, uint64_t done) {
                         report.Progress(item, entry, done);
                     });
    const std::vector<std::vector<std::size_t>> parts = PlanParts(entries, partCount);
    CheckPartSizes(options, entries, parts);
    ReadyFiles ready;
    WriteParts(options, spool, entries, parts, password, temporary, ready, report);
    CopyFiles(options, copies, temporary, ready, report);
    // A read-only file would refuse to be replaced on Windows half-way through the renames,
    // leaving new parts beside an old setup program: refused before the first rename.
    for (const auto& [path, finalPath] : ready)
        if (platform::IsReadOnlyFile(finalPath)) throw EWriteFailed(finalPath + ": is read-only and cannot be replaced");
    for (const auto& [path, finalPath] : ready) temporary.Commit(path, finalPath);
    WarnOfStaleParts(options, partCount, report);
    return report.WarningCount() > 0 ? ExitWarnings : ExitOk;
}
