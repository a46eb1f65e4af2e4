// Reads the setup override file (the program's path with ".ini") into the profile through
// the system's profile-file reader. Without the file every setting keeps its default; a
// failure while reading keeps what was read so far and is not reported.
#pragma once

#include <string>

#include "profile/Profile.h"

namespace startup {

void ReadOverrideFile(TProductProfile& profile, const std::string& overrideFilePath);

}  // namespace startup
