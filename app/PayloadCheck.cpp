// Payload presence and the build date of the version line.
#include "app/PayloadCheck.h"

#include "platform/Files.h"
#include "platform/Shell.h"
#include "profile/DateFormat.h"
#include "profile/MessageFormat.h"
#include "profile/PayloadNames.h"

namespace startup {

std::optional<std::string> FindMissingPayloadPart(const TProductProfile& profile) {
    // Parts are numbered from 1 through ArchiveCount inclusive; with ArchiveCount zero or below
    // the loop never runs and nothing is reported missing.
    for (int part = 1; part <= profile.ArchiveCount; ++part) {
        if (!platform::FileExists(PayloadPartPath(profile.SourceDir, profile.ArchiveName, part))) {
            // The first gap wins: with parts 1 and 2 present and 3 absent, the result is
            // ArchiveName + PartSuffix(3).
            return profile.ArchiveName + PartSuffix(part);
        }
    }
    return std::nullopt;
}

std::string MissingPartText(const TProductProfile& profile, const std::string& partFileName) {
    return FormatText(profile.MissingPartMessage, {partFileName, profile.ProductKind, profile.ProductName});
}

std::string VersionLine(const TProductProfile& profile) {
    // The date is always that of part 1, so a missing first part yields an empty line.
    const auto written = platform::FileLastWriteTime(PayloadPartPath(profile.SourceDir, profile.ArchiveName, 1));
    if (!written) return std::string();
    // Unlike the file time, the date failing to format also yields an empty line.
    const auto date = FormatDate(profile.BuildDateFormat, {written->Year, written->Month, written->Day});
    if (!date) return std::string();
    return FormatText(profile.VersionFormat, {profile.Version, *date});
}

}  // namespace startup
