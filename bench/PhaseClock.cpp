// Linked into the benchmark's build of setup.exe only: when MORVANE_PHASE_LOG names a file,
// every checkpoint the program passes ("starting", "placed 3", "committed", ...) is noted
// there with the wall-clock time in microseconds since 1970, one "TIME NAME" a line, so
// that bench/install-phases.sh can tell how long each phase of a run took. The per-file
// checkpoints are kept in memory and written out with the next other one, so that the
// noting costs the run no file access per file.
#include "engine/RunCheckpoints.h"
#include "platform/ProcessControl.h"

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

int64_t MicrosecondsSinceEpoch() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

bool IsPerFile(const std::string& name) {
    for (const char* prefix : {"written ", "placing ", "placed "})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

class PhaseLog {
public:
    explicit PhaseLog(std::string path) : path_(std::move(path)) { Note("loaded"); }

    void Note(const std::string& name) {
        lines_ += std::to_string(MicrosecondsSinceEpoch()) + " " + name + "\n";
        if (IsPerFile(name)) return;
        std::ofstream(path_, std::ios::app | std::ios::binary) << lines_;
        lines_.clear();
    }

private:
    std::string path_;
    std::string lines_;
};

const bool clockInstalled = [] {
    const std::string path = platform::EnvironmentValue("MORVANE_PHASE_LOG");
    if (path.empty()) return false;
    static PhaseLog log(path);
    SetCheckpointHandler([](const std::string& name) { log.Note(name); });
    return true;
}();

}  // namespace
