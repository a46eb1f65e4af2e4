// The uninstaller's closing message: the log's completion text when everything listed is
// gone, otherwise its heading and the files that stay, one a line, a long list cut short.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/UninstallLog.h"

// The longest list shown; the rest is counted in a last line "... and N more".
inline constexpr std::size_t ReportedFilesLimit = 30;

std::string UninstallReportText(const TUninstallLog& log, const std::vector<std::string>& notRemoved);
