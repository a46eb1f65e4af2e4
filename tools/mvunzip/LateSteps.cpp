// Links and folder times at the end of an extraction (see LateSteps.h).
#include "LateSteps.h"

#include "Listing.h"
#include "platform/Exceptions.h"
#include "platform/FileStream.h"
#include "platform/FileTimes.h"
#include "platform/Files.h"
#include "platform/SymbolicLinks.h"
#include "zip/EntryTime.h"
#include "zip/SafePath.h"
#include "zip/ZipRecords.h"

#include <algorithm>

namespace {

// The longest target a link may have (the text of a path on Linux).
constexpr int64_t LongestLinkTarget = 4095;

std::optional<std::string> LinkTextOf(const std::string& path) {
    const int64_t size = platform::FileSizeOf(path);
    if (size < 1 || size > LongestLinkTarget) return std::nullopt;
    try {
        return ReadWholeFile(path);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// The link's file still holds what the link entry wrote: no later entry replaced it.
bool StillTheLinkText(const std::string& path, const std::string& target) {
    return platform::FileSizeOf(path) == static_cast<int64_t>(target.size()) && LinkTextOf(path) == target;
}

bool HasUnixMode(const TZipHeaderInfo& entry) {
    const auto host = static_cast<uint8_t>(entry.VersionMadeBy >> 8);
    return (host == zipformat::HostUnix || host == zipformat::HostMacOs) && (entry.ExternalAttributes >> 16) != 0;
}

std::string WithoutTrailingBackslash(std::string path) {
    while (path.size() > 1 && path.back() == '\\') path.pop_back();
    return path;
}

}  // namespace

void LateSteps::AddLink(int index, const std::string& path, const std::string& storedPath) {
    Link link{index, path, storedPath, LinkTextOf(path)};
    const std::lock_guard<std::mutex> lock(mutex_);
    links_.push_back(std::move(link));
}

void LateSteps::AddFolder(int index, const std::string& path, const TZipHeaderInfo& entry) {
    const std::lock_guard<std::mutex> lock(mutex_);
    folders_.push_back({index, WithoutTrailingBackslash(path), entry});
}

int LateSteps::Finish(ReportOutput& output, bool quiet) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::sort(links_.begin(), links_.end(), [](const Link& a, const Link& b) { return a.index < b.index; });
    int plainFiles = 0;
    for (const Link& link : links_)
        if (!MakeLink(link, output, quiet)) ++plainFiles;
    FinishFolders();
    return plainFiles;
}

// The levels between the destination and the folder of the file at path.
int LateSteps::FolderDepth(const std::string& path) const {
    const std::string below = path.substr(std::min(path.size(), destDir_.size() + 1));
    return static_cast<int>(std::count(below.begin(), below.end(), '\\'));
}

// True when the link was made, or when a later entry took its place (its file is that
// entry's now); false when the link's file stays a plain file, with the line that says so.
bool LateSteps::MakeLink(const Link& link, ReportOutput& output, bool quiet) const {
    const std::string name = DisplayPath(link.storedPath);
    if (!link.target) {
        output.Write(stderr, FormatText("%s: symbolic link without a usable target, written as a plain file\n",
                                        name.c_str()));
        return false;
    }
    if (!StillTheLinkText(link.path, *link.target)) return true;
    const char* target = link.target->c_str();
    if (!safepath::LinkTargetStaysInside(FolderDepth(link.path), *link.target)) {
        output.Write(stderr, FormatText("%s: symbolic link to %s leads outside the destination, written as a plain file\n",
                                        name.c_str(), target));
        return false;
    }
    if (!platform::ReplaceWithSymbolicLink(link.path, *link.target)) {
        output.Write(stderr, FormatText("%s: symbolic link to %s cannot be made here, written as a plain file\n",
                                        name.c_str(), target));
        return false;
    }
    if (!quiet) output.Write(stdout, FormatText("%12s: %s -> %s\n", "linking", DisplayPath(link.path).c_str(), target));
    return true;
}

// Deepest first: a folder's path sorts after its parent's. Of two entries for one folder the
// later one has the last word.
void LateSteps::FinishFolders() {
    std::sort(folders_.begin(), folders_.end(), [](const Folder& a, const Folder& b) {
        return a.path != b.path ? a.path > b.path : a.index < b.index;
    });
    for (const Folder& folder : folders_) {
        SetEntryTime(folder.path, folder.entry, true);
        if (HasUnixMode(folder.entry)) platform::FolderSetUnixMode(folder.path, folder.entry.ExternalAttributes >> 16);
    }
}
