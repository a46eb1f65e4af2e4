// The registry writes of the file associations, and the rule for a registry that refuses
// some of them.
#include "engine/FileTypes.h"

namespace {

constexpr const char* kOpenVerb = "Open";
constexpr const char* kIconKey = "\\DefaultIcon";
constexpr const char* kShellKey = "\\Shell";
constexpr const char* kOpenKey = "\\Shell\\Open";
constexpr const char* kCommandKey = "\\Shell\\Open\\command";
constexpr const char* kFileArgument = " \"%1\"";  // the opened file, quoted, after the program

platform::RegistryWrite WriteToRegistry(const std::string& key, const std::string& value) {
    return platform::WriteMachineClassesText(key, "", value);
}

}  // namespace

// Extension is joined without a dot of its own, so it is stored bare. For Extension "abc", Folder
// "D", Program "p.exe" and IconIndex 2, the writes are ".abc" to "abc", "abc\DefaultIcon" to
// "D\p.exe,2" and "abc\Shell\Open\command" to "\"D\p.exe\" \"%1\"".
std::vector<TFileTypeValue> FileTypeValues(const TFileExt& type) {
    const std::string& extension = type.Extension;
    const std::string program = type.Folder + "\\" + type.Program;
    return {
        {"." + extension, extension},
        {extension, type.Description},
        {extension + kIconKey, program + "," + std::to_string(type.IconIndex)},
        {extension + kShellKey, kOpenVerb},
        {extension + kOpenKey, kOpenVerb},
        {extension + kCommandKey, "\"" + program + "\"" + kFileArgument},
    };
}

// Only ValueNotSet stops the loop, and the entry's later writes are then skipped. Any other result
// moves on to the next value.
void RegisterFileType(const TFileExt& type, const MachineClassesWriter& write) {
    for (const TFileTypeValue& value : FileTypeValues(type)) {
        if (write(value.Key, value.Value) == platform::RegistryWrite::ValueNotSet) return;
    }
}

void RegisterFileType(const TFileExt& type) { RegisterFileType(type, WriteToRegistry); }

// Each entry is independent: one stopped by a refused value does not keep later types from being
// written.
void RegisterFileTypes(const TProductProfile& profile) {
    for (const TFileExt& type : profile.FileTypes.Active()) RegisterFileType(type);
}
