// Test and extraction runs of mvunzip. Every selected entry either reaches OnEndUnZip (its
// CRC matched) or is named on standard error with the reason; the exit code is 1 when any
// entry did not make it. An extraction ends with its late steps (LateSteps.h): symbolic
// links, then folder times and modes; a link left a plain file counts as an entry that
// did not make it.
#include "Extraction.h"

#include "LateSteps.h"
#include "Listing.h"
#include "ParallelRun.h"
#include "ReportOutput.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/SymbolicLinks.h"
#include "zip/VCLUnZip.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <string>

namespace {

const char* ActionWord(uint16_t method) {
    switch (method) {
        case 0: return "extracting";
        case 1: return "unshrinking";
        case 2: case 3: case 4: case 5: return "unreducing";
        case 6: return "exploding";
        default: return "inflating";
    }
}

// Turns the component's events into console output and questions.
class ConsoleReport {
public:
    // late: where links and folders wait for the end of an extraction (nullptr in a test).
    ConsoleReport(TVCLUnZip& zip, const ToolOptions& options, ReportOutput& output, LateSteps* late)
        : zip_(zip), options_(options), output_(output), late_(late), interactive_(platform::InputIsTerminal()),
          showProgress_(!options.quiet && platform::ErrorIsTerminal()) {}

    void Attach() {
        zip_.OnStartUnZipInfo = [this](TVCLUnZip&, int numFiles, int64_t, bool&) { selected_ = numFiles; };
        if (late_)
            zip_.OnStartUnZip = [this](TVCLUnZip&, int index, const std::string& fname, bool&) {
                Starting(index, fname);
            };
        zip_.OnEndUnZip = [this](TVCLUnZip&, int index, const std::string& fname) { EntryDone(index, fname); };
        zip_.OnBadCRC = [this](TVCLUnZip&, uint32_t calc, uint32_t stored, int index) { BadCRC(calc, stored, index); };
        zip_.OnSkippingFile = [this](TVCLUnZip&, TSkipReason reason, const std::string& name, int index) {
            Skipped(reason, name, index);
        };
        // A file that cannot be created is reported, and the later entries still come out.
        zip_.OnCreateError = [this](TVCLUnZip&, int index, const std::string&, const std::string& message,
                                    bool& goOn) {
            NotCreated(index, message);
            goOn = true;
        };
        zip_.OnBadPassword = [this](TVCLUnZip&, int index, std::string& password) { AskPassword(index, password); };
        if (options_.existing == ExistingFiles::Ask)
            zip_.OnPromptForOverwrite = [this](TVCLUnZip&, bool& replace, int, std::string& fname) {
                replace = AskReplace(fname);
            };
        if (showProgress_)
            zip_.OnTotalPercentDone = [this](TVCLUnZip&, int percent) { Progress(percent); };
    }

    int Selected() const { return selected_; }
    void EndProgress() { output_.EndProgress(); }

private:
    const TZipHeaderInfo& Entry(int index) const { return zip_.SortedEntries()->Item(index); }

    // A folder waits for its time; a file takes the place of a symbolic link that stands
    // where it goes (from an earlier run), instead of being written where the link leads.
    void Starting(int index, const std::string& fname) {
        const TZipHeaderInfo& entry = Entry(index);
        if (entry.FileName().empty())
            late_->AddFolder(index, fname, entry);
        else if (platform::IsSymbolicLink(fname))
            platform::DeleteFile(fname);
    }

    // A link's line comes when the link is made, at the end.
    void EntryDone(int index, const std::string& fname) {
        if (options_.mode != ToolMode::Test) output_.FileWritten(fname);
        const TZipHeaderInfo& entry = Entry(index);
        if (late_ && entry.IsSymbolicLink()) {
            late_->AddLink(index, fname, entry.FullName());
            return;
        }
        if (options_.quiet) return;
        EndProgress();
        if (options_.mode == ToolMode::Test)
            Out("    testing: %-50s OK\n", DisplayPath(entry.FullName()).c_str());
        else
            Out("%12s: %s\n", ActionWord(entry.CompressionMethod), DisplayPath(fname).c_str());
    }

    void BadCRC(uint32_t calc, uint32_t stored, int index) {
        EndProgress();
        std::string name = DisplayPath(Entry(index).FullName());
        Err("%s: bad CRC %08x (should be %08x)\n", name.c_str(), calc, stored);
    }

    void Skipped(TSkipReason reason, const std::string& storedPath, int index) {
        EndProgress();
        const TZipHeaderInfo& entry = Entry(index);
        const std::string shown = DisplayPath(storedPath);
        const char* name = shown.c_str();
        switch (reason) {
            case skipPassword: Err("%s: incorrect password, skipped\n", name); break;
            case skipExisting: Err("%s: exists, not replaced\n", name); break;
            case skipUnsafeName: Err("%s: unsafe name, skipped\n", name); break;
            case skipEmptyName: Err("entry %d: empty name, skipped\n", index + 1); break;
            case skipUnsupportedEncryption:
                Err("%s: unsupported encryption, skipped\n", name);
                break;
            case skipUnknownMethod:
                Err("%s: unsupported compression method %u, skipped\n", name,
                    static_cast<unsigned>(entry.CompressionMethod));
                break;
            case skipLargerThanStated:
                Err("%s: data runs past its stated size of %" PRIu64 " bytes\n", name, entry.UncompressedSize);
                break;
            case skipSizesUnknown:
                Err("%s: sizes unknown (no data descriptor found after its data), skipped\n", name);
                break;
            case skipCutShort: Err("%s: data cut short by the end of the archive, skipped\n", name); break;
            case skipOverlapping:
                Err("%s: overlaps another entry's data (possible zip bomb), skipped\n", name);
                break;
            case skipNoSuchPart:
                Err("%s: on part %" PRIu64 ", after the archive's last part, skipped\n", name,
                    static_cast<uint64_t>(entry.DiskNumberStart) + 1);
                break;
        }
    }

    // The platform's message names the file; on every system the tool shows '/' in paths.
    void NotCreated(int index, const std::string& message) {
        EndProgress();
        Err("%s: %s\n", DisplayPath(Entry(index).FullName()).c_str(), DisplayPath(message).c_str());
    }

    // A new password from the terminal; an empty answer (or no terminal) gives up the entry.
    void AskPassword(int index, std::string& password) {
        if (!interactive_) return;
        EndProgress();
        std::string answer;
        std::string prompt = DisplayPath(Entry(index).FullName()) + " password: ";
        if (platform::ReadConsoleLine(prompt, true, answer) && !answer.empty()) password = answer;
    }

    bool AskReplace(const std::string& fname) {
        if (!interactive_) return false;
        EndProgress();
        std::string answer;
        if (!platform::ReadConsoleLine("replace " + DisplayPath(fname) + "? [y]es, [n]o: ", false, answer))
            return false;
        return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
    }

    void Progress(int percent) { output_.Progress(percent); }

    template <typename... Args>
    void Out(const char* format, Args... args) { output_.Write(stdout, FormatText(format, args...)); }
    template <typename... Args>
    void Err(const char* format, Args... args) { output_.Write(stderr, FormatText(format, args...)); }

    TVCLUnZip& zip_;
    const ToolOptions& options_;
    ReportOutput& output_;
    LateSteps* late_;
    bool interactive_;
    bool showProgress_;
    int selected_ = 0;
};

std::string WithBackslashes(std::string text) {
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

void ApplyOptions(TVCLUnZip& zip, const ToolOptions& options) {
    zip.TestMode = options.mode == ToolMode::Test;
    zip.SetDestDir(options.destination.empty() ? platform::GetCurrentDir() : options.destination);
    zip.RecreateDirs = !options.junkPaths;
    zip.OverwriteMode = options.existing == ExistingFiles::Replace ? Always
                        : options.existing == ExistingFiles::Keep  ? Never
                                                                   : Prompt;
    zip.DoAll = options.patterns.empty();
    zip.FilesList.clear();
    for (const std::string& pattern : options.patterns) zip.FilesList.push_back(WithBackslashes(pattern));
    zip.Password = options.password;
}

// One component's run with its report.
RunCounts RunWithReport(TVCLUnZip& zip, const ToolOptions& options, ReportOutput& output, LateSteps* late) {
    ConsoleReport report(zip, options, output, late);
    report.Attach();
    RunCounts counts;
    try {
        counts.extracted = zip.UnZip();
    } catch (...) {
        report.EndProgress();
        throw;
    }
    report.EndProgress();
    counts.selected = report.Selected();
    return counts;
}

// The run on several workers: each gets a new component with the settings of zip.
RunCounts ExtractOnWorkers(TVCLUnZip& zip, const ToolOptions& options, int workers, LateSteps* late) {
    const bool showProgress = !options.quiet && platform::ErrorIsTerminal();
    // Copies, as RunOnWorkers clears zip (its archive name too) before the workers start.
    const std::string archive = zip.ZipName();
    const bool processMessages = zip.DoProcessMessages;
    const TIncompleteZipMode incompleteMode = zip.IncompleteZipMode;
    return RunOnWorkers(zip, workers, showProgress, [&](TVCLUnZip& worker, ReportOutput& output) {
        worker.DoProcessMessages = processMessages;
        worker.DecryptOnSecondCore = false;  // the workers have the cores
        worker.IncompleteZipMode = incompleteMode;
        worker.SetZipName(archive);
        ApplyOptions(worker, options);
        return RunWithReport(worker, options, output, late);
    });
}

}  // namespace

int ExtractArchive(TVCLUnZip& zip, const ToolOptions& options) {
    ApplyOptions(zip, options);
    const int workers = WorkerCount(zip, options);
    DirectOutput direct;
    LateSteps lateSteps(zip.DestDir());
    LateSteps* late = options.mode == ToolMode::Test ? nullptr : &lateSteps;
    RunCounts counts;
    try {
        counts = workers > 1 ? ExtractOnWorkers(zip, options, workers, late) : RunWithReport(zip, options, direct, late);
    } catch (...) {
        // What was written before the failure still gets its links (or its lines).
        if (late) late->Finish(direct, options.quiet);
        throw;
    }
    int failed = counts.selected - counts.extracted;
    if (late) failed += late->Finish(direct, options.quiet);
    if (!options.quiet) {
        if (options.mode == ToolMode::Test && failed == 0)
            std::printf("No errors detected in compressed data of %s.\n", DisplayPath(options.archive).c_str());
        else if (failed > 0)
            std::printf("%d of %d entries failed or were skipped.\n", failed, counts.selected);
        else if (counts.selected == 0 && !options.patterns.empty())
            std::printf("No entry matches the patterns.\n");
    }
    bool nothingMatched = !options.patterns.empty() && counts.selected == 0;
    return failed > 0 || nothingMatched ? ExitSomeFailed : ExitOk;
}
