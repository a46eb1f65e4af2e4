// One run of mvpack: packing a payload folder into a distribution folder, or listing one.
#pragma once

#include "Options.h"

class PackReport;

// Both return an exit code; they raise EBadInput or EWriteFailed on failure.
int PackDistribution(const TPackOptions& options, PackReport& report);
int ListDistribution(const TPackOptions& options);
