// The text of the closing message.
#include "uninstaller/UninstallReport.h"

#include "uninstaller/UninstallerTexts.h"

namespace {

constexpr const char* ReportLineEnd = "\r\n";

// Each file goes on its own line under the heading. With 45 files and a limit of 30, the text
// shows 30 files and then "... and 15 more". An empty list leaves the heading alone.
std::string ListedUnder(const std::string& heading, const std::vector<std::string>& files) {
    std::string text = heading;
    const std::size_t shown = files.size() > ReportedFilesLimit ? ReportedFilesLimit : files.size();
    for (std::size_t i = 0; i < shown; ++i) text += ReportLineEnd + files[i];
    if (shown < files.size())
        text += std::string(ReportLineEnd) + "... and " + std::to_string(files.size() - shown) + " more";
    return text;
}

}  // namespace

std::string UninstallReportText(const TUninstallLog& log, const TRemovalOutcome& outcome) {
    const std::string paragraph = std::string(ReportLineEnd) + ReportLineEnd;
    // The heading of what stays replaces the completion text rather than following it. A blank
    // line separates each later part.
    std::string text =
        outcome.NotRemoved.empty() ? log.CompletionText : ListedUnder(log.NotRemovedHeading, outcome.NotRemoved);
    if (!outcome.AtRestart.empty()) text += paragraph + ListedUnder(AtRestartHeading, outcome.AtRestart);
    if (outcome.LogKept) text += paragraph + LogKeptText;
    return text;
}
