// The one handler of the run's checkpoints (a test build's, or none).
#include "engine/RunCheckpoints.h"

#include <utility>

namespace {

CheckpointHandler& Handler() {
    static CheckpointHandler handler;
    return handler;
}

}  // namespace

void SetCheckpointHandler(CheckpointHandler handler) { Handler() = std::move(handler); }

void PassCheckpoint(const std::string& name) {
    if (Handler()) Handler()(name);
}
