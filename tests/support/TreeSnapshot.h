// A folder's whole state, for tests that must find a tree exactly as it was: every file and
// folder below it by its relative path, with a file's bytes, its MS-DOS attributes
// (read-only, hidden, system) and its modification time to the system's precision.
#pragma once

#include <map>
#include <string>

namespace testsupport {

// Relative path (backslashes) -> "folder", or "file" with the size, the bytes' FNV-1a hash,
// the attributes and the time. A missing folder gives an empty map.
using TreeState = std::map<std::string, std::string>;
enum class WithTimes { Yes, No };
TreeState SnapshotTree(const std::string& folder, WithTimes times = WithTimes::Yes);

// The differences of two states, one line each ("only before: x", "changed: x"), for the
// failure message; empty when they are the same.
std::string TreeDifferences(const TreeState& before, const TreeState& after);

}  // namespace testsupport
