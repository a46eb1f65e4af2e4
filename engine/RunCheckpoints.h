// Named moments of an installation run and of its rollback ("placed 3", "committed",
// "rollback 2", ...). A test build of setup.exe stops the process at one of them, the way a
// deployment tool's time-out or a power cut would, to check what the next start finds; the
// benchmark's build notes the time of each, to show where a run spends it. In the product
// nothing listens: passing a checkpoint costs a test of an empty function.
#pragma once

#include <functional>
#include <string>

using CheckpointHandler = std::function<void(const std::string& name)>;

void SetCheckpointHandler(CheckpointHandler handler);
void PassCheckpoint(const std::string& name);
