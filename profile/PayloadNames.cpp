// Name rules of the payload parts and the override file.
#include "profile/PayloadNames.h"

namespace {

// Index just after the last folder separator or drive colon, 0 when there is none.
std::size_t FileNameStart(std::string_view path) {
    // Both separators end the folder part, so C:\dist\setup.exe gives 8 and the drive-relative
    // C:setup.exe gives 2.
    const std::size_t separator = path.find_last_of("\\:");
    return separator == std::string_view::npos ? 0 : separator + 1;
}

}  // namespace

// The colon counts only when there is no backslash, and it stays in the result so that a drive
// stays a drive: C:setup.exe gives C:, while setup.exe, with neither, gives an empty folder.
std::string SourceDirOf(std::string_view programPath) {
    const std::size_t backslash = programPath.find_last_of('\\');
    if (backslash == std::string_view::npos) {
        const std::size_t colon = programPath.find_last_of(':');
        return colon == std::string_view::npos ? std::string() : std::string(programPath.substr(0, colon + 1));
    }
    return std::string(programPath.substr(0, backslash));
}

std::string FileNameOf(std::string_view path) { return std::string(path.substr(FileNameStart(path))); }

std::string ChangeFileExtension(std::string_view path, std::string_view extension) {
    const std::size_t nameStart = FileNameStart(path);
    const std::size_t dot = path.find_last_of('.');
    // A dot counts only inside the file name: C:\v1.2\setup has its last dot in the folder, so
    // .ini is appended and gives C:\v1.2\setup.ini.
    const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
    std::string result(path.substr(0, hasExtension ? dot : path.size()));
    result += extension;
    return result;
}

std::string PartSuffix(int partNumber) {
    // Part numbers at or below 1, including 0 and negatives, get no suffix.
    return partNumber <= 1 ? std::string() : std::to_string(partNumber);
}

std::string ArchiveNameFor(std::string_view programPath) {
    return ChangeFileExtension(FileNameOf(programPath), PayloadExtension);
}

std::string PayloadPartPath(std::string_view sourceDir, std::string_view archiveName, int partNumber) {
    std::string path(sourceDir);
    path += '\\';
    path += archiveName;
    path += PartSuffix(partNumber);
    return path;
}

std::string OverrideFilePathFor(std::string_view programPath) {
    return ChangeFileExtension(programPath, OverrideExtension);
}
