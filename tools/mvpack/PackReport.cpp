// The console output of a packing run.
#include "PackReport.h"

#include "platform/Console.h"
#include "zip/ZipRecords.h"

#include <cstdio>

namespace {

// The least time between redraws of the progress line unless a redraw is forced, so the line
// changes at most ten times a second.
constexpr auto ProgressInterval = std::chrono::milliseconds(100);

// An empty whole counts as complete, so packing zero bytes shows 100%.
int Percent(uint64_t part, uint64_t whole) {
    return whole == 0 ? 100 : static_cast<int>(part * 100 / whole);
}

}  // namespace

// Divides by 1024 up to GB. Bytes are shown whole and larger units with one decimal, so 1536 gives
// "1.5 KB" and 1023 gives "1023 B".
std::string HumanBytes(uint64_t bytes) {
    const char* units[] = {"B", "KB", "MB", "GB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, units[unit]);
    return text;
}

PackReport::PackReport(bool quiet) : quiet_(quiet), terminal_(platform::OutputIsTerminal()) {}

void PackReport::Start(int files, uint64_t bytes, int parts) {
    files_ = files;
    bytes_ = bytes;
    start_ = std::chrono::steady_clock::now();
    Line("packing " + std::to_string(files) + " file(s), " + HumanBytes(bytes) + ", into " + std::to_string(parts) +
         " part(s)");
}

// A null entry reports bytes done within an entry and only redraws on a terminal. A non-null entry
// is a finished one, and it is counted when it is a file. On a terminal the last file forces a
// redraw so that 100% is shown; elsewhere each entry gets its own "adding" line.
void PackReport::Progress(const TPayloadItem& item, const TSpooledEntry* entry, uint64_t bytesDone) {
    if (entry == nullptr) {
        if (!quiet_ && terminal_) ShowProgress(bytesDone, false);
        return;
    }
    if (!item.IsFolder) ++filesDone_;
    if (quiet_) return;
    if (terminal_) return ShowProgress(bytesDone, filesDone_ == files_);
    const zipwrite::TEntryRecord& record = entry->Record;
    std::string how = "folder";
    if (!item.IsFolder) {
        // The encryption header is taken off so the ratio covers the data alone. With 1000 bytes
        // and 250 of data, Percent gives 25 and the line shows "deflated 75%".
        const uint64_t data = record.CompressedSize - zipformat::EncryptionHeaderSize;
        how = record.Method == zipformat::MethodDeflated
                  ? "deflated " + std::to_string(100 - Percent(data, record.UncompressedSize)) + "%"
                  : "stored";
    }
    std::printf("  adding: %s (%s)\n", record.Name.c_str(), how.c_str());
}

// Redraws a single line by way of a carriage return. Speed and elapsed time count from start_,
// which Start sets.
void PackReport::ShowProgress(uint64_t bytesDone, bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && progressShown_ && now - lastShown_ < ProgressInterval) return;
    lastShown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const auto speed = static_cast<uint64_t>(seconds > 0 ? static_cast<double>(bytesDone) / seconds : 0);
    std::printf("\r  %d/%d files  %s of %s  %3d%%  %s/s   ", filesDone_, files_, HumanBytes(bytesDone).c_str(),
                HumanBytes(bytes_).c_str(), Percent(bytesDone, bytes_), HumanBytes(speed).c_str());
    std::fflush(stdout);
    progressShown_ = true;
}

// Ends an open progress line so that the next text starts on a line of its own.
void PackReport::EndProgressLine() {
    if (!progressShown_) return;
    std::printf("\n");
    progressShown_ = false;
}

void PackReport::Line(const std::string& text) {
    if (quiet_) return;
    EndProgressLine();
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

// Counted and printed even when quiet. stdout is flushed first so that the warning appears after
// the output already printed.
void PackReport::Warning(const std::string& text) {
    ++warnings_;
    EndProgressLine();
    std::fflush(stdout);
    std::fprintf(stderr, "mvpack: warning: %s\n", text.c_str());
}

void PackReport::Error(const std::string& text) {
    EndProgressLine();
    std::fflush(stdout);
    std::fprintf(stderr, "mvpack: %s\n", text.c_str());
}
