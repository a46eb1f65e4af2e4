// mvunzip on several cores. Every worker runs a component of its own over the whole archive
// and claims entries through the component's ClaimEntry: a shared counter hands out entry
// indices in increasing order, and each worker takes the next index from it whenever it
// reaches an entry past the one it holds. All components visit the same entries in the
// same order, so every visited entry is claimed by exactly one worker; indices that no
// component visits (entries left unselected) are claimed and dropped.
//
// A worker's lines about an entry are kept with the entry and printed once every entry
// before it is done: the console sees the lines of a run on one worker, in the same order.
#include "ParallelRun.h"

#include "platform/Console.h"
#include "platform/Files.h"
#include "zip/AsciiCase.h"
#include "zip/SafePath.h"
#include "zip/VCLUnZip.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// For every entry, the earlier entries it must wait for: those that write the same file, or a
// file where it needs a folder, or need a folder where it writes a file. Which of two such
// entries comes first must not depend on timing, so the later one starts only when the
// earlier ones are done, as on one worker. Per path the latest entry of each kind is enough:
// that one waits for the ones before it. Letter case is ignored, for file systems that do.
std::vector<std::vector<int>> EntriesToWaitFor(const TVCLUnZip& zip) {
    const TSortedZip& entries = *zip.SortedEntries();
    std::vector<std::vector<int>> waitFor(static_cast<size_t>(entries.Count()));
    std::map<std::string, int> lastFileWriter, lastFolderUser;
    const auto latest = [](const std::map<std::string, int>& last, const std::string& path) {
        const auto found = last.find(path);
        return found == last.end() ? -1 : found->second;
    };
    for (int i = 0; i < entries.Count(); ++i) {
        const TZipHeaderInfo& entry = entries.Item(i);
        const std::string folder = LowerAscii(
            safepath::DestinationFolder(zip.DestDir(), zip.RootDir(), entry.Directory(), zip.RecreateDirs));
        std::vector<int>& before = waitFor[static_cast<size_t>(i)];
        for (size_t end = folder.find('\\'); end != std::string::npos; end = folder.find('\\', end + 1)) {
            const std::string needed = folder.substr(0, end);
            before.push_back(latest(lastFileWriter, needed));
            lastFolderUser[needed] = i;
        }
        if (!entry.FileName().empty()) {
            const std::string file = folder + LowerAscii(entry.FileName());
            before.push_back(latest(lastFileWriter, file));
            before.push_back(latest(lastFolderUser, file));
            lastFileWriter[file] = i;
        }
        std::erase(before, -1);
        std::sort(before.begin(), before.end());
        before.erase(std::unique(before.begin(), before.end()), before.end());
    }
    return waitFor;
}

bool AnyEncrypted(const TVCLUnZip& zip) {
    const TSortedZip& entries = *zip.SortedEntries();
    for (int i = 0; i < entries.Count(); ++i)
        if (entries.Item(i).IsEncrypted()) return true;
    return false;
}

// The entry indices handed out in increasing order, and the stop after a failure.
class EntryClaims {
public:
    int Next() { return next_.fetch_add(1); }
    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

private:
    std::atomic<int> next_{0};
    std::atomic<bool> stopped_{false};
};

// The lines of every entry, printed in index order as soon as all entries before it are done.
class OrderedOutput {
public:
    OrderedOutput(int entries, int workers, bool showProgress)
        : records_(static_cast<size_t>(entries)), workerPercents_(static_cast<size_t>(workers)),
          showProgress_(showProgress) {}

    // Only the worker that holds an entry adds to its record, until it is done with it.
    void Append(int index, std::FILE* stream, const std::string& text) {
        Record(index).pieces.emplace_back(stream, text);
    }
    void FileWritten(int index, const std::string& path) { Record(index).writtenFile = path; }

    // The entry is done: print it, and the entries after it that are done too.
    void Finish(int index) {
        std::lock_guard<std::mutex> guard(lock_);
        Record(index).done = true;
        PrintReady();
        doneChanged_.notify_all();
    }

    // Waits until every one of the entries is done; false when the run stops first.
    bool WaitUntilDone(const std::vector<int>& indices, const EntryClaims& claims);
    // The entry ended the run with a failure: nothing after it is printed.
    void Fail(int index) {
        std::lock_guard<std::mutex> guard(lock_);
        lastToPrint_ = std::min(lastToPrint_, index);
        if (index >= 0) Record(index).done = true;
        PrintReady();
        doneChanged_.notify_all();
    }

    // Text outside any entry (none is expected): straight out.
    void WriteNow(std::FILE* stream, const std::string& text) {
        std::lock_guard<std::mutex> guard(lock_);
        ClearProgress();
        std::fputs(text.c_str(), stream);
    }

    void Progress(int worker, int percent) {
        if (!showProgress_) return;
        std::lock_guard<std::mutex> guard(lock_);
        workerPercents_[static_cast<size_t>(worker)] = percent;
        int total = 0;
        for (int share : workerPercents_) total += share;
        std::fprintf(stderr, "\r%3d%%", std::min(total, 100));
        progressShown_ = true;
    }

    // After the workers have ended: what is left up to a failure, and the removal of the
    // files that entries after it wrote.
    void Close() {
        std::lock_guard<std::mutex> guard(lock_);
        for (EntryRecord& record : records_) record.done = true;
        PrintReady();
        ClearProgress();
        for (size_t i = next_; i < records_.size(); ++i)
            if (!records_[i].writtenFile.empty()) platform::DeleteFile(records_[i].writtenFile);
    }

private:
    struct EntryRecord {
        std::vector<std::pair<std::FILE*, std::string>> pieces;
        std::string writtenFile;
        bool done = false;
    };

    EntryRecord& Record(int index) { return records_.at(static_cast<size_t>(index)); }

    void PrintReady() {
        while (next_ < records_.size() && static_cast<int>(next_) <= lastToPrint_ && records_[next_].done) {
            EntryRecord& record = records_[next_];
            if (!record.pieces.empty()) ClearProgress();
            for (const auto& [stream, text] : record.pieces) std::fputs(text.c_str(), stream);
            record.pieces.clear();
            ++next_;
        }
    }

    void ClearProgress() {
        if (progressShown_) std::fprintf(stderr, "\r     \r");
        progressShown_ = false;
    }

    std::mutex lock_;
    std::condition_variable doneChanged_;
    std::vector<EntryRecord> records_;
    size_t next_ = 0;  // the first entry not printed yet
    int lastToPrint_ = INT32_MAX;
    std::vector<int> workerPercents_;
    bool showProgress_;
    bool progressShown_ = false;
};

bool OrderedOutput::WaitUntilDone(const std::vector<int>& indices, const EntryClaims& claims) {
    std::unique_lock<std::mutex> guard(lock_);
    doneChanged_.wait(guard, [&] {
        return claims.Stopped() ||
               std::all_of(indices.begin(), indices.end(), [&](int index) { return Record(index).done; });
    });
    return !claims.Stopped();
}

// One worker: its component, what it claims, and its lines to the ordered output.
class Worker : public ReportOutput {
public:
    Worker(int id, OrderedOutput& output, EntryClaims& claims, const std::vector<std::vector<int>>& waitFor)
        : id_(id), output_(output), claims_(claims), waitFor_(waitFor) {}

    // The component's ClaimEntry. index is the next entry the component would extract.
    bool Claim(int index) {
        FinishCurrent();
        if (claims_.Stopped()) return false;
        // An index held from before that this component has passed by is one no component
        // visits (left unselected), as is every index claimed below the one reached: they
        // are done, or those that wait for them would wait forever.
        while (held_ < index) {
            if (held_ >= 0) output_.Finish(held_);
            held_ = claims_.Next();
        }
        if (held_ != index) return false;
        held_ = -1;
        if (!output_.WaitUntilDone(waitFor_[static_cast<size_t>(index)], claims_)) return false;
        current_ = index;
        return true;
    }

    void Run(TVCLUnZip& zip, const WorkerRun& run) {
        SetWorkerOutputOfThisThread(this);
        zip.ClaimEntry = [this](int index) { return Claim(index); };
        try {
            counts_ = run(zip, *this);
            FinishCurrent();
            FinishHeld();
        } catch (...) {
            failure_ = std::current_exception();
            failedIndex_ = current_;
            claims_.Stop();
            output_.Fail(current_);
            current_ = -1;
        }
        SetWorkerOutputOfThisThread(nullptr);
    }

    const RunCounts& Counts() const { return counts_; }
    std::exception_ptr Failure() const { return failure_; }
    int FailedIndex() const { return failedIndex_; }

    // ReportOutput
    void Write(std::FILE* stream, const std::string& text) override {
        if (current_ >= 0)
            output_.Append(current_, stream, text);
        else
            output_.WriteNow(stream, text);
    }
    void Progress(int percent) override { output_.Progress(id_, percent); }
    void EndProgress() override {}
    void FileWritten(const std::string& path) override {
        if (current_ >= 0) output_.FileWritten(current_, path);
    }

private:
    void FinishCurrent() {
        if (current_ >= 0) output_.Finish(current_);
        current_ = -1;
    }
    // The run is over: an index still held lies past every entry this component visits.
    void FinishHeld() {
        if (held_ >= 0 && static_cast<size_t>(held_) < waitFor_.size()) output_.Finish(held_);
        held_ = -1;
    }

    int id_;
    OrderedOutput& output_;
    EntryClaims& claims_;
    const std::vector<std::vector<int>>& waitFor_;  // per entry, the entries it comes after
    int held_ = -1;     // an index claimed and not reached yet
    int current_ = -1;  // the entry being extracted
    RunCounts counts_;
    std::exception_ptr failure_;
    int failedIndex_ = -1;
};

}  // namespace

int WorkerCount(TVCLUnZip& zip, const ToolOptions& options) {
    int workers = options.threads > 0 ? options.threads
                                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (workers <= 1 || options.mode == ToolMode::List) return 1;
    zip.OpenZip();
    workers = std::min(workers, zip.Count());
    if (workers <= 1 || zip.RebuiltDirectory() || zip.EndCentral().ThisDisk > 0) return 1;
    const bool extracting = options.mode == ToolMode::Extract;
    if (platform::InputIsTerminal() &&
        ((extracting && options.existing == ExistingFiles::Ask) || AnyEncrypted(zip)))
        return 1;
    return workers;
}

RunCounts RunOnWorkers(TVCLUnZip& zip, int workers, bool showProgress, const WorkerRun& run) {
    OrderedOutput output(zip.Count(), workers, showProgress);
    EntryClaims claims;
    const std::vector<std::vector<int>> waitFor = EntriesToWaitFor(zip);
    zip.ClearZip();  // the workers hold the directory; one copy fewer

    std::vector<std::unique_ptr<Worker>> team;
    std::vector<std::unique_ptr<TVCLUnZip>> components;
    for (int id = 0; id < workers; ++id) {
        team.push_back(std::make_unique<Worker>(id, output, claims, waitFor));
        components.push_back(std::make_unique<TVCLUnZip>());
    }
    std::vector<std::thread> threads;
    for (int id = 1; id < workers; ++id)
        threads.emplace_back([&, id] { team[id]->Run(*components[id], run); });
    team[0]->Run(*components[0], run);
    for (std::thread& thread : threads) thread.join();
    output.Close();

    // The failure of the lowest entry is the one a run on one worker would have met.
    const Worker* failed = nullptr;
    for (const auto& worker : team)
        if (worker->Failure() && (failed == nullptr || worker->FailedIndex() < failed->FailedIndex()))
            failed = worker.get();
    if (failed) std::rethrow_exception(failed->Failure());

    RunCounts total;
    total.selected = team[0]->Counts().selected;
    for (const auto& worker : team) total.extracted += worker->Counts().extracted;
    return total;
}
