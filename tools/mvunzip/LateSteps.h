// What an extraction by mvunzip does once every entry is written: symbolic links, then the
// times and modes of folders. A link entry is first written as a plain file holding its
// target (the component does that); only at the end, when no later entry can be written
// through it, does a link whose target stays inside the destination take the file's place.
// Any other link stays a plain file, and a line says so. Folders get their stored time (and,
// from Unix and macOS archives, their mode) last, deepest first, as writing into a folder
// changes its time and a mode without write permission would stop the writing.
//
// The workers of a parallel run report here from their own threads.
#pragma once

#include "ReportOutput.h"
#include "zip/ZipHeaderInfo.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

class LateSteps {
public:
    explicit LateSteps(std::string destDir) : destDir_(std::move(destDir)) {}

    // A link entry written as a plain file at path; its content is the link's target.
    void AddLink(int index, const std::string& path, const std::string& storedPath);
    // A folder entry whose folder stands at path.
    void AddFolder(int index, const std::string& path, const TZipHeaderInfo& entry);
    // Makes the links, then sets the folders' times and modes. Lines go to output (those of
    // links in entry order); returns the number of links left as plain files.
    int Finish(ReportOutput& output, bool quiet);

private:
    struct Link {
        int index;
        std::string path;
        std::string storedPath;
        std::optional<std::string> target;  // nothing when the file cannot be a link's text
    };
    struct Folder {
        int index;
        std::string path;
        TZipHeaderInfo entry;
    };

    bool MakeLink(const Link& link, ReportOutput& output, bool quiet) const;
    int FolderDepth(const std::string& path) const;
    void FinishFolders();

    std::string destDir_;
    std::mutex mutex_;
    std::vector<Link> links_;
    std::vector<Folder> folders_;
};
