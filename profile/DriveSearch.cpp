// Drive probing for the Program Files fallbacks.
#include "profile/DriveSearch.h"

namespace {

constexpr char FirstProbedDrive = 'C';
constexpr char LastProbedDrive = 'Z';
constexpr const char* ProgramFilesOnDrive = ":\\Program Files";

std::string DriveText(char letter) { return std::string(1, letter) + ":"; }

}  // namespace

std::string FindProgramFilesOnDrives(const std::string& programFilesDir, const FolderExistsTest& exists) {
    // A folder already known passes through without probing.
    if (!programFilesDir.empty()) return programFilesDir;
    for (char letter = FirstProbedDrive; letter <= LastProbedDrive; ++letter) {
        const std::string candidate = std::string(1, letter) + ProgramFilesOnDrive;
        if (exists(candidate + "\\")) return candidate;
    }
    return std::string();
}

std::string FindFirstDrive(const std::string& programFilesDir, const FolderExistsTest& exists) {
    if (!programFilesDir.empty()) return programFilesDir;
    for (char letter = FirstProbedDrive; letter <= LastProbedDrive; ++letter) {
        if (exists(DriveText(letter) + "\\")) return DriveText(letter);
    }
    return std::string();
}
