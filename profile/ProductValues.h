// The build values of the product profile. Start-up stores them group by group in its fixed
// order; a build for another product replaces ProductValues.cpp and nothing else.
#pragma once

#include <string>

#include "profile/Profile.h"

namespace product_values {

// ArchiveCount.
void StorePayload(TProductProfile& profile);
// Every message and caption, from OldComponentsWarning to CancelCaption, then the texts of
// the run log.
void StoreMessages(TProductProfile& profile);
// The identity texts shown on the main window, and Version.
void StoreWindowTexts(TProductProfile& profile);
// ProductName, the kinds, LogName, the run log's name, the publisher, the main program,
// GroupName, the post-install fields, SetupCopyName,
// PreviousVersionDir and the composed PreviousVersionMessage.
void StoreIdentity(TProductProfile& profile);
// UninstallTexts, RequiredFiles with the composed RequiredFilesMessage, PreservedFiles,
// CreateDirs, ExtraUninstallEntries, the uninstaller and Shortcuts. Needs SystemDir, ProgramsDir, GroupName
// and LogName: the shortcut fields are joined from the values they have now.
void StoreInstallLists(TProductProfile& profile);
// FileTypes and the programming environments with their dialog texts.
void StoreEnvironments(TProductProfile& profile);

// The password of the payload archives, a build setting; empty when the build gave none.
std::string ArchivePassword();

}  // namespace product_values
