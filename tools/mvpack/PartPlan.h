// Which entries go into which payload part. The parts take the entries in path order, a file
// is never split, each part gets at least one file, and the cuts fall where the parts hold
// about equal shares of the packed bytes. The setup program finishes its run at the last
// entry of the last part and only when that entry is a file, so folder entries that would
// follow the last file go in front of it.
#pragma once

#include "PayloadSpool.h"

#include <cstddef>
#include <vector>

// Raises EBadInput when there are fewer files than parts: some part would get none.
void RequireEnoughFiles(int fileCount, int partCount);
// The entries of each part, as indices into entries, in the order they are written. Raises
// EBadInput when there are fewer files than parts.
std::vector<std::vector<std::size_t>> PlanParts(const std::vector<TSpooledEntry>& entries, int partCount);
