// The override file on the real file system.
#include "app/OverrideFileReader.h"

#include <exception>

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "profile/OverrideFile.h"

namespace startup {

void ReadOverrideFile(TProductProfile& profile, const std::string& overrideFilePath) {
    SetOverrideDefaults(profile);
    if (!platform::FileExists(overrideFilePath)) return;
    const platform::TIniFile file(overrideFilePath);
    try {
        ReadOverrideSettings(profile, [&file](const std::string& section, const std::string& key) {
            return file.ReadString(section, key);
        });
    } catch (const std::exception&) {
        // The settings read so far stay; the rest keep their defaults.
    }
}

}  // namespace startup
