// Working folders of the run and the shared file rules.
#include "engine/RunFiles.h"

#include "platform/FileMoves.h"
#include "platform/Files.h"
#include "platform/FolderTree.h"

std::string StagingDir(const TProductProfile& profile) { return profile.InstallDir + "\\" + StagingFolderName; }

std::string UninstallDir(const TProductProfile& profile) { return profile.InstallDir + "\\" + UninstallFolderName; }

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

std::string ReportItem(const std::string& path) { return "\"" + path + "\", "; }
