// Working folders of the run and the shared file rules.
#include "engine/RunFiles.h"

#include <string>
#include <string_view>

#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"

std::string UninstallDir(const TProductProfile& profile) { return profile.InstallDir + "\\" + UninstallFolderName; }

namespace {

std::string StagingCandidate(const TProductProfile& profile, int number) {
    std::string path = profile.InstallDir + "\\" + StagingFolderName;
    if (number > 1) path += std::to_string(number);
    return path;
}

bool NameTaken(const std::string& path) { return platform::FileExists(path) || platform::DirectoryExists(path); }

}  // namespace

// Creation is the test of ownership: a name that appears between the look and the creation
// makes the creation fail, and the search goes on with the next name.
std::string CreateStagingFolder(const TProductProfile& profile) {
    for (int number = 1; number <= StagingFolderCandidates; ++number) {
        const std::string candidate = StagingCandidate(profile, number);
        if (NameTaken(candidate)) continue;
        if (platform::CreateFolder(candidate)) return candidate;
        if (!NameTaken(candidate)) return std::string();  // the destination refuses new folders
    }
    return std::string();
}

std::string FreeStagingFolderName(const TProductProfile& profile) {
    for (int number = 1; number <= StagingFolderCandidates; ++number) {
        const std::string candidate = StagingCandidate(profile, number);
        if (!NameTaken(candidate)) return candidate;
    }
    return std::string();
}

void RemoveStagingFolder(TRunState& state) {
    if (state.StagingDir.empty()) return;
    DeleteTree(state.StagingDir);
    state.StagingDir.clear();
}

std::string ContainingFolder(const std::string& path) {
    const std::size_t separator = path.rfind('\\');
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::vector<std::string> MissingFolders(const std::string& folder) {
    constexpr std::size_t DriveRootLength = 3;  // "C:\"
    std::vector<std::string> missing;
    for (std::string at = folder; at.size() > DriveRootLength && !platform::DirectoryExists(at); at = ContainingFolder(at))
        missing.insert(missing.begin(), at);
    return missing;
}

void ClearReadOnly(const std::string& path) {
    if (platform::IsReadOnlyFile(path)) platform::MakeFileWritable(path);
}

void DeleteTree(const std::string& folder) {
    for (const platform::TFolderEntry& entry : platform::ListFolder(folder)) {
        const std::string path = folder + "\\" + entry.Name;
        if (entry.IsFolder) {
            DeleteTree(path);
        } else if (entry.IsFolderLink) {
            platform::RemoveEmptyFolder(path);  // the link goes, the folder it leads to stays
        } else if (!platform::IsReadOnlyFile(path)) {  // Windows refuses those; POSIX would not
            platform::DeleteFile(path);
        }
    }
    platform::RemoveEmptyFolder(folder);
}

namespace {

constexpr std::size_t GroupTitleLimit = 100;

// The first `limit` characters of a UTF-8 text (continuation bytes stay with their lead).
std::string FirstCharacters(std::string_view text, std::size_t limit) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool leadByte = (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
        if (leadByte && characters++ == limit) return std::string(text.substr(0, at));
    }
    return std::string(text);
}

}  // namespace

std::string GroupTitle(const TProductProfile& profile) {
    const std::string_view name = profile.GroupName;
    return FirstCharacters(name.empty() ? name : name.substr(1), GroupTitleLimit);
}

std::string ReportItem(const std::string& path) { return "\"" + path + "\", "; }
