// The uninstaller's closing message: the log's completion text when nothing listed stays,
// otherwise its heading and the files that stay; then the files in use that go when Windows
// restarts, and a last line when the log was kept for a second run. Each list has a file a
// line and is cut short when long.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/UninstallLog.h"

// The longest list shown; the rest is counted in a last line "... and N more".
inline constexpr std::size_t ReportedFilesLimit = 30;

struct TRemovalOutcome {
    std::vector<std::string> NotRemoved;  // listed files that stay
    std::vector<std::string> AtRestart;   // files in use, deleted when Windows restarts
    bool LogKept = false;                 // the log lists what stays, for a second run
};

std::string UninstallReportText(const TUninstallLog& log, const TRemovalOutcome& outcome);
