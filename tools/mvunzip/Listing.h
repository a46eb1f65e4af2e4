// mvunzip -l: one line per entry and a total line.
#pragma once

#include "Options.h"

#include <cstdint>
#include <string>

class TVCLUnZip;

// The name of a compression method as the listing shows it.
std::string MethodName(uint16_t method);
// The stored path for display: folders separated by slashes.
std::string DisplayPath(const std::string& storedPath);
// Reads the directory and prints it; exceptions of the component pass through.
int ListArchive(TVCLUnZip& zip, const ToolOptions& options);
