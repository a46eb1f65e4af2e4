// One run of mvpack: packing a payload folder into a distribution folder, or listing one.
#pragma once

#include "Options.h"

#include <string>

class PackReport;

// Both return an exit code; they raise EBadInput or EWriteFailed on failure, and a packing run
// raises EInterrupted, having removed what it made, when it was interrupted (Ctrl-C).
int PackDistribution(const TPackOptions& options, PackReport& report);
int ListDistribution(const TPackOptions& options);

// The number of payload parts that this build's setup program reads.
int BuildArchiveCount();
// The file name of payload part number part (from 1) for the setup program named in options.
std::string PartName(const TPackOptions& options, int part);
