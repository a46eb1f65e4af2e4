// The packing run. Everything new is written under a temporary name in DIST_FOLDER: the spool,
// each part (verified by reading it back) and each copied file; the copy of setup.exe gets the
// record of the parts' sizes and SHA-256 digests (profile/PayloadRecord.h), which setup.exe
// checks the parts against. Only when all of them are
// complete do they take their real names, all or nothing (DistFolder.h); a run that fails or
// is interrupted before that removes its temporary files and leaves the folder as it was.
#include "Pack.h"

#include "DistFolder.h"
#include "PackErrors.h"
#include "PackReport.h"
#include "PartFiles.h"
#include "PartPlan.h"
#include "PayloadSpool.h"
#include "PayloadTree.h"
#include "TestHooks.h"
#include "platform/FileMoves.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/Interrupts.h"
#include "platform/Sha256.h"
#include "profile/PayloadNames.h"
#include "profile/PayloadRecord.h"
#include "profile/ProductValues.h"
#include "profile/Profile.h"

#include <memory>
#include <thread>

namespace {

// The slice in which a part is read for its digest.
constexpr int32_t DigestReadSize = 1 << 20;

// A file copied into the distribution folder under its name there.
struct TCopy {
    std::string source;
    std::string name;
    bool setupProgram = false;  // gets the record of the parts
};

std::string BuildPassword() {
    std::string password = product_values::ArchivePassword();
    if (password.empty())
        throw EBadInput("this build has no archive password: configure it with -DMORVANE_ARCHIVE_PASSWORD");
    return password;
}

std::vector<TCopy> CopiesOf(const TPackOptions& options) {
    std::vector<TCopy> copies;
    if (!options.setupFile.empty()) copies.push_back({options.setupFile, options.setupName, true});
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

// A point where the run may stop: a test build can stop it here, and an interruption ends it.
void Checkpoint(const char* name) {
    TestPoint(name);
    StopIfInterrupted();
}

void WarnOfStaleParts(const TPackOptions& options, int partCount, PackReport& report) {
    const std::string stale = PartName(options, partCount + 1);
    if (platform::FileExists(InDist(options, stale)))
        report.Warning(InDist(options, stale) + ": left from another build; the setup program of this build reads " +
                       std::to_string(partCount) + " part(s) and not this one" +
                       (options.setupFile.empty() ? "" : ", and refuses to install while it lies there"));
}

// The size and digest of a part as written.
TPartFacts PartFactsOf(const std::string& path) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    platform::Sha256 hash;
    const auto slice = std::make_unique<uint8_t[]>(DigestReadSize);
    TPartFacts facts;
    for (int32_t got; (got = file.Read(slice.get(), DigestReadSize)) > 0;) {
        hash.Add(slice.get(), static_cast<std::size_t>(got));
        facts.Size += static_cast<uint64_t>(got);
    }
    facts.Digest = hash.Finish();
    return facts;
}

// Cuts the parts from the spool under temporary names, then reads each back and records its
// size and digest. Gives their names.
std::vector<std::string> WriteParts(const TPackOptions& options, const std::string& spool,
                                    const std::vector<TSpooledEntry>& entries,
                                    const std::vector<std::vector<std::size_t>>& parts, const std::string& password,
                                    DistributionChange& change, TPayloadRecord& record, PackReport& report) {
    std::vector<std::string> names;
    std::vector<std::string> paths;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const std::string& name = names.emplace_back(PartName(options, static_cast<int>(k) + 1));
        WritePart(spool, entries, parts[k], password, paths.emplace_back(change.NewFile(name)));
        Checkpoint("part-written");
    }
    change.Remove(spool);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        VerifyPart(paths[k], names[k], entries, parts[k], password, std::thread::hardware_concurrency());
        report.Line(names[k] + ": " + std::to_string(parts[k].size()) + " entries, " +
                    std::to_string(PartSize(entries, parts[k])) + " bytes, verified");
        record.Parts.push_back(PartFactsOf(paths[k]));
        Checkpoint("part-verified");
    }
    return names;
}

// The setup program's copy with the record of the parts in place of an earlier record and
// signature.
void WriteSetupProgram(const TCopy& copy, const std::string& path, const TPayloadRecord& record, PackReport& report) {
    bool signatureDropped = false;
    std::string program;
    try {
        program = WithPayloadRecord(ReadWholeFile(copy.source), record, signatureDropped);
    } catch (const EDamagedRecord& error) {
        throw EBadInput(copy.source + ": " + error.what());
    } catch (const EStreamError&) {
        throw EBadInput(copy.source + ": cannot be read");
    }
    try {
        WriteWholeFile(path, program);
    } catch (const EStreamError&) {
        throw EWriteFailed(path + ": cannot be written");
    }
    if (signatureDropped)
        report.Warning(copy.source + ": its signature no longer fits the new record of the parts and was left out; "
                       "sign " + copy.name + " again");
    report.Line(copy.name + ": copied from " + copy.source + ", with the digests of " +
                std::to_string(record.Parts.size()) + " part(s)");
}

// Copies the files under temporary names (the setup program with the record); gives their names.
std::vector<std::string> CopyFiles(const std::vector<TCopy>& copies, const TPayloadRecord& record,
                                   DistributionChange& change, PackReport& report) {
    std::vector<std::string> names;
    for (const TCopy& copy : copies) {
        if (copy.setupProgram) {
            WriteSetupProgram(copy, change.NewFile(copy.name), record, report);
        } else {
            if (!platform::CopyFileReplacing(copy.source, change.NewFile(copy.name)))
                throw EWriteFailed(change.InFolder(copy.name) + ": cannot be written");
            report.Line(copy.name + ": copied from " + copy.source);
        }
        names.push_back(copy.name);
    }
    Checkpoint("copied");
    return names;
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

    // From here on Ctrl-C stops the run where it can remove what it made.
    platform::CatchInterrupts();
    DistributionChange change(options.distFolder, report);
    report.Start(tree.FileCount, tree.FileBytes, partCount);
    for (const TPayloadItem* folder : EmptyFolders(tree))
        report.Warning(folder->StoredName + ": holds no file, so setup.exe will not install this folder");
    const std::string spool = change.SpoolFile(PartName(options, 1));
    const std::vector<TSpooledEntry> entries =
        SpoolPayload(tree.Items, password, spool, std::thread::hardware_concurrency(),
                     [&](const TPayloadItem& item, const TSpooledEntry* entry, uint64_t done) {
                         report.Progress(item, entry, done);
                         if (entry != nullptr) Checkpoint("spooled-entry");
                         else StopIfInterrupted();
                     });
    const std::vector<std::vector<std::size_t>> parts = PlanParts(entries, partCount);
    CheckPartSizes(options, entries, parts);
    TPayloadRecord record;
    std::vector<std::string> names = WriteParts(options, spool, entries, parts, password, change, record, report);
    for (std::string& name : CopyFiles(copies, record, change, report)) names.push_back(std::move(name));
    change.Commit(names);
    WarnOfStaleParts(options, partCount, report);
    return report.WarningCount() > 0 ? ExitWarnings : ExitOk;
}
