// No deletions at restart on POSIX: nothing can be scheduled, so nothing is ever pending.
#include "platform/RestartDeletions.h"

namespace platform {

bool DeleteAtRestart(const std::string&) { return false; }

bool CancelDeletionAtRestart(const std::string&) { return true; }

std::vector<std::string> PathsDeletedAtRestart() { return {}; }

std::optional<std::string> PendingOperationsData() { return std::nullopt; }

bool SetPendingOperationsData(const std::string&) { return false; }

}  // namespace platform
