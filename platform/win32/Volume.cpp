// Drive facts on Windows, for multi-part archives on floppy disks: whether a drive takes
// removable media, and the label of the disk in it.
#include "platform/Volume.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform {

bool IsRemovableDrive(const std::string& root) {
    return GetDriveTypeW(win32::Utf8ToWide(root).c_str()) == DRIVE_REMOVABLE;
}

std::string VolumeLabel(const std::string& root) {
    wchar_t label[MAX_PATH + 1] = {};
    if (!GetVolumeInformationW(win32::Utf8ToWide(root).c_str(), label, MAX_PATH + 1, nullptr, nullptr,
                               nullptr, nullptr, 0)) {
        return {};
    }
    return win32::WideToUtf8(label);
}

}  // namespace platform
