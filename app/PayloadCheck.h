// The payload parts beside the setup program: the check that every part is there, and the
// version line that shows the build date of the first part.
#pragma once

#include <optional>
#include <string>

#include "profile/Profile.h"

namespace startup {

// The file name (no folder) of the first payload part that does not exist, or nothing when
// all ArchiveCount parts are there.
std::optional<std::string> FindMissingPayloadPart(const TProductProfile& profile);
// MissingPartMessage for that part.
std::string MissingPartText(const TProductProfile& profile, const std::string& partFileName);
// VersionFormat with Version and the last-write date of the first part in BuildDateFormat; empty
// when the date cannot be obtained or formatted.
std::string VersionLine(const TProductProfile& profile);

}  // namespace startup
