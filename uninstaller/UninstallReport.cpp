// The text of the closing message.
#include "uninstaller/UninstallReport.h"

namespace {

constexpr const char* ReportLineEnd = "\r\n";

}  // namespace

std::string UninstallReportText(const TUninstallLog& log, const std::vector<std::string>& notRemoved) {
    if (notRemoved.empty()) return log.CompletionText;
    std::string text = log.NotRemovedHeading;
    const std::size_t shown = notRemoved.size() > ReportedFilesLimit ? ReportedFilesLimit : notRemoved.size();
    for (std::size_t i = 0; i < shown; ++i) text += ReportLineEnd + notRemoved[i];
    if (shown < notRemoved.size())
        text += std::string(ReportLineEnd) + "... and " + std::to_string(notRemoved.size() - shown) + " more";
    return text;
}
