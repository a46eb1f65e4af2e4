// Working folders of the run and the shared file rules.
#include "engine/RunFiles.h"

#include "platform/FileMoves.h"

std::string StagingDir(const TProductProfile& profile) { return profile.InstallDir + "\\" + StagingFolderName; }

std::string UninstallDir(const TProductProfile& profile) { return profile.InstallDir + "\\" + UninstallFolderName; }

void ClearReadOnly(const std::string& path) {
    if (platform::IsReadOnlyFile(path)) platform::MakeFileWritable(path);
}

std::string ReportItem(const std::string& path) { return "\"" + path + "\", "; }
