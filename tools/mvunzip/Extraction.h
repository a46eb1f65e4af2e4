// mvunzip -t and extraction: the component's settings from the options, its events turned
// into console lines and questions, and the exit code from what happened to each entry.
#pragma once

#include "Options.h"

class TVCLUnZip;

// Runs UnZip; exceptions of the component pass through.
int ExtractArchive(TVCLUnZip& zip, const ToolOptions& options);
