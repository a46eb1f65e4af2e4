// Drive facts used by multi-part archives on removable disks.
#pragma once

#include <string>

namespace platform {

// root is a drive root such as "A:\"; false where the system has no such notion.
bool IsRemovableDrive(const std::string& root);
// The volume label of the drive root, or empty.
std::string VolumeLabel(const std::string& root);

}  // namespace platform
