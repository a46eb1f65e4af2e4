// Linked into the test build of setup.exe only: when the environment variable
// MORVANE_KILL_AT names a checkpoint of the installation run ("placed 3", "committed",
// "rollback 2", ...), the process ends there at once, as TerminateProcess ends it.
#include "engine/RunCheckpoints.h"
#include "platform/ProcessControl.h"

namespace {

const bool killerInstalled = [] {
    const std::string killAt = platform::EnvironmentValue("MORVANE_KILL_AT");
    if (!killAt.empty()) {
        SetCheckpointHandler([killAt](const std::string& name) {
            if (name == killAt) platform::KillThisProcess();
        });
    }
    return true;
}();

}  // namespace
