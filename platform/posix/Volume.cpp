// Drive facts on POSIX, which has no drive letters: no drive counts as removable, so a
// multi-part archive never asks for the next disk by its label, and no volume has a label.
#include "platform/Volume.h"

namespace platform {

bool IsRemovableDrive(const std::string& /*root*/) { return false; }

std::string VolumeLabel(const std::string& /*root*/) { return {}; }

}  // namespace platform
