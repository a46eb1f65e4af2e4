// Build values of the product profile for Morvane, the teacher's tools of Quillon 4. This is
// the one source that names the product: its texts, folders, shortcuts, file types and
// programming environments. The archive password is not written here; the build passes it
// in as MORVANE_ARCHIVE_PASSWORD.
#include "profile/ProductValues.h"

#include <array>

#ifndef MORVANE_ARCHIVE_PASSWORD
// An undefined password becomes the empty string, which ArchivePassword returns as it is.
#define MORVANE_ARCHIVE_PASSWORD ""
#endif

namespace product_values {

namespace {

// Fills the slots from 0 in the order given, whatever count says, then sets Count, so entries
// beyond Count stay stored but are not counted. The list must have a slot for every item.
// RequiredFiles below gets five names with a Count of 0 in this build.
void StoreList(auto& list, std::initializer_list<std::string> items, int count) {
    std::size_t index = 0;
    for (const std::string& item : items) list[index++] = item;
    list.Count = count;
}

struct Environment {
    const char* name;
    const char* id;
};

// StoreEnvironments copies all 13 pairs into EnvironmentNames and EnvironmentIds, but only the
// first ActiveEnvironments of them are counted, so the order here decides which ones a test build
// turns on.
constexpr std::array<Environment, 13> Environments = {{
    {"Borland Delphi 3", "DELPHI3"},
    {"Borland Delphi 4", "DELPHI4"},
    {"Borland Delphi 5", "DELPHI5"},
    {"Borland Delphi 6", "DELPHI6"},
    {"Borland Delphi 7", "DELPHI7"},
    {"Microsoft Visual Basic 5", "VB5"},
    {"Microsoft Visual Basic 6", "VB6"},
    {"Microsoft Visual Basic .NET 7", "VBNET7"},
    {"Borland C++Builder 4", "CB4"},
    {"Borland C++Builder 5", "CB5"},
    {"Microsoft Visual C++ 6", "MVC6"},
    {"Microsoft Visual C++ 7", "MVC7"},
    {"Microsoft Visual C# .NET", "CSNET1"},
}};

// The build of this product keeps the environment selection and the file types inactive; a
// test build turns them on by defining these two counts.
#ifndef MORVANE_ACTIVE_ENVIRONMENTS
#define MORVANE_ACTIVE_ENVIRONMENTS 0
#endif
#ifndef MORVANE_ACTIVE_FILE_TYPES
#define MORVANE_ACTIVE_FILE_TYPES 0
#endif
// One payload part in this build; a test build may split its payload into more.
#ifndef MORVANE_ARCHIVE_COUNT
#define MORVANE_ARCHIVE_COUNT 1
#endif

// The two checks before installing are inactive in this build: no earlier version's folder
// and no required file of the base product. A test build turns them on with a folder and
// a count of required files.
#ifndef MORVANE_PREVIOUS_VERSION_DIR
#define MORVANE_PREVIOUS_VERSION_DIR ""
#endif
#ifndef MORVANE_ACTIVE_REQUIRED_FILES
#define MORVANE_ACTIVE_REQUIRED_FILES 0
#endif

// The Store functions below read these constants, not the macros; only ArchivePassword uses its
// macro directly.
constexpr int ActiveEnvironments = MORVANE_ACTIVE_ENVIRONMENTS;
constexpr int ActiveFileTypes = MORVANE_ACTIVE_FILE_TYPES;
constexpr int PayloadParts = MORVANE_ARCHIVE_COUNT;
constexpr int ActiveRequiredFiles = MORVANE_ACTIVE_REQUIRED_FILES;
constexpr const char* PreviousVersionDir = MORVANE_PREVIOUS_VERSION_DIR;

}  // namespace

// With a count of 2, the parts of setup.exe are setup.dat and setup.dat2 (PartSuffix).
void StorePayload(TProductProfile& profile) { profile.ArchiveCount = PayloadParts; }

// Texts with %s take their arguments where they are shown. An indexed one such as %1:s takes the
// argument at that index, so SuccessMessage prints its second argument before its first.
void StoreMessages(TProductProfile& p) {
    p.OldComponentsWarning =
        "The old versions of some Quillon components were found on your computer. It will be "
        "modified, but using Vantrel version 2.4 or lower will lead to unproper work of Quillon "
        "in the Vantrel environment (in the other environments Quillon will work correctly). To "
        "avoid this problem you should use Vantrel version 2.5 or higher. Do you want to continue "
        "installation of Quillon with replacement of the old components by the new ones?";
    p.MissingPartMessage = "The %s file is not found. Installation will be terminated.";
    p.VersionFormat = "Version %s (Build %s)";
    p.BuildDateFormat = "dd.mm.yyyy";
    p.AboutButtonCaption = "About Morvane";
    p.InstallCaptionFormat = "Morvane Install";
    p.ReadmeViewerCaption = "About Morvane [readme.txt]";
    p.LicenseViewerCaption = "License agreement [license.txt]";
    p.ExitConfirmation =
        "If you exit now, Morvane will not be installed. Are you sure you want to exit and "
        "cancel installation?";
    p.CreateDirFailedMessage = "Could not create the \"%s\" directory. Choose other directory for Morvane.";
    p.ReadOnlyDirMessage = "The \"%s\" directory is read-only. Choose other directory for Morvane.";
    p.DataReadingSuffix = ": data reading...";
    p.DataReadErrorMessage =
        "Data-read error. It seems likely that the %s file is corrupted. Installation will be terminated.";
    p.FileLockedMessage =
        "Could not update the \"%s\" file. It seems likely that the file is used by one of the "
        "executing applications. Close all applications, except the install program, and press "
        "the \"Repeat\" button. If file updating fails again press the \"Next\" button.";
    p.CopyingSuffix = ": copying of files...";
    p.ShortcutsSuffix = ": creating of shortcuts...";
    p.GroupFailedMessage = "Could not create the \"Morvane for ZI4\" program group.";
    // The \r\n puts the file list that replaces %s on its own line.
    p.UpdateFailedList = "Could not update the following files: \r\n%s.";
    p.CreateFailedList = "Could not create the following files: \r\n%s.";
    p.ShortcutFailedList = "Could not create the following shortcuts: \r\n%s.";
    p.SuccessMessage = "The %1:s %0:s is installed successfully.";
    p.ShortcutsPlacedMessage =
        "Shortcuts of the %1:s %0:s are placed in the \"Morvane for ZI4\" program group of the Start Menu "
        "of all users.";
    p.InstalledMessage = "The %1:s %0:s is installed.";
    // ProblemsAdvice uses the indices 1, 3 and 2 but never 0, so it needs four arguments even
    // though only three appear.
    p.ProblemsAdvice =
        "These problems may lead to an unproper work of %1:s.\r\nWe recommend to you to reload "
        "your computer and repeat the installation of the %3:s %2:s.";
    p.BrowseCaption = "Browse...";
    p.InstallButtonCaption = "Install";
    p.ExitButtonCaption = "Exit";
    p.LicenseButtonCaption = "License agreement";
    p.CancelCaption = "Cancel";
    p.RunLogInstallFormat = "%s: installation into \"%s\".";
    p.RunLogAnswerFormat = "Answered: %s.";
    p.RunLogExitFormat = "Exit code %s.";
    p.OkButtonName = "OK";
    p.YesButtonName = "Yes";
    p.NoButtonName = "No";
    p.RetryButtonName = "Retry";
    p.IgnoreButtonName = "Ignore";
}

void StoreWindowTexts(TProductProfile& p) {
    p.AppTitle = "Morvane";
    p.WindowCaption = "Morvane Install";
    p.Version = "1.1";
    p.TitleText = "Morvane";
    p.SubtitleText = "Additional tools of Quillon 4 for teacher";
    p.CopyrightText = "Copyright \u00A9 2007 The Morvane authors";
    p.DestinationPrompt = "Select the directory where you would like Morvane to be installed:";
    // Like GroupName, it begins with its own backslash; StoreInstallLists joins GroupName to
    // ProgramsDir with no separator added.
    p.DefaultDirName = "\\ZI4Morvane";
}

void StoreIdentity(TProductProfile& p) {
    p.ProductName = "Morvane";
    p.ProductKindAlt = "system";
    p.ProductKind = "system";
    p.LogName = "tmorvaneql4.log";
    p.RunLogName = "setup.log";
    p.Publisher = "The Morvane authors";
    p.MainProgram = "%InstallDir%\\ZI4Morvane.exe";
    p.GroupName = "\\Morvane for ZI4";
    p.PostInstallProgram.clear();
    p.PostInstallParams.clear();
    p.PostInstallWorkDir.clear();
    p.PostInstallNote = "\r\nThe setup program now starts the program that completes the installation.";
    p.SetupCopyName.clear();
    // Empty in this build, which keeps the earlier-version check off.
    p.PreviousVersionDir = PreviousVersionDir;
    // Built from ProductKind and ProductName as they are assigned just above, so those two lines
    // must stay before it. The message is composed once here and does not follow later changes to
    // them.
    p.PreviousVersionMessage = "Перед установкой данной версии " + p.ProductKind + " " + p.ProductName +
                               " необходимо удалить ранее установленную версию (команда "
                               "\"Пуск | Программы | Quillon 4 | Удаление Quillon 4\").\r\n";
}

// Reads SystemDir, ProgramsDir, GroupName and LogName as they are now, so it must run after
// StoreIdentity has set GroupName and LogName. The shortcut strings are not rebuilt if these
// values change later.
void StoreInstallLists(TProductProfile& p) {
    p.UninstallTexts[0] = "Uninstall Morvane for ZI4";
    p.UninstallTexts[1] = "Do you want to uninstall Morvane for ZI4?";
    p.UninstallTexts[2] = "Morvane for ZI4 has uninstalled completely.";
    p.UninstallTexts[3] = "Morvane for ZI4 has uninstalled but the following files have not removed:";

    StoreList(p.RequiredFiles, {"results.dat", "ZI4Setup.exe", "ZI4Demo.exe", "ZI4Load.exe", "ZI4Res.exe"},
              ActiveRequiredFiles);
    // %InstallDir% is stored unexpanded here, as in the lists below.
    p.RequiredFilesMessage = "Для успешной установки " + p.ProductKind + " " + p.ProductName +
                             " необходимо, чтобы в указанном каталоге "
                             "уже был установлен базовый вариант задачника Quillon 4.\r\n"
                             "В каталоге \"%InstallDir%\" базовый вариант задачника не обнаружен.";

    StoreList(p.PreservedFiles, {"RA4RIZAV.INI", "VAZIDAZAVE.INI", "QLBACKUPMAKER.INI"}, 3);
    StoreList(p.CreateDirs, {"%InstallDir%\\TEACHER"}, 1);
    StoreList(p.ExtraUninstallEntries, {"%InstallDir%\\TEACHER\\a", "%InstallDir%\\VAZidAzave.ini"}, 2);

    // GroupName brings the separator: a ProgramsDir of C:\Start\Programs gives
    // C:\Start\Programs\Morvane for ZI4.
    const std::string group = p.ProgramsDir + p.GroupName;
    p.UninstallerProgram = p.SystemDir + "\\remvalo.exe";
    const std::string& uninstaller = p.UninstallerProgram;
    // The quotes keep the log path a single argument when the install folder holds spaces. With an
    // InstallDir of C:\Quill, it reads C:\Quill\UNINST\tmorvaneql4.log after expansion.
    const std::string logArgument = "\"%InstallDir%\\UNINST\\" + p.LogName + "\"";
    p.Shortcuts.Count = 0;
    p.Shortcuts.Add({"%InstallDir%\\ZI4Morvane.exe", "", "%InstallDir%", group, "ZI4 Morvane"});
    p.Shortcuts.Add({"%InstallDir%\\QLBackupMaker.exe", "", "%InstallDir%", group, "QL BackupMaker"});
    p.Shortcuts.Add({"%InstallDir%\\Morvane.chm", "", "%InstallDir%", group, "Morvane Info"});
    // The uninstaller gets two shortcuts with the same argument and working folder: one in the
    // UNINST folder under the install folder, one in the program group.
    p.Shortcuts.Add({uninstaller, logArgument, p.SystemDir, "%InstallDir%\\UNINST", "XarboUninstall"});
    p.Shortcuts.Add({uninstaller, logArgument, p.SystemDir, group, "Morvane Uninstall"});
}

void StoreEnvironments(TProductProfile& p) {
    // All four file types are written into their slots, but Count is set from ActiveFileTypes at
    // the end, so this build counts none. A test build with 2 gets qlgroup and qlv.
    p.FileTypes.Count = 0;
    p.FileTypes[0] = {"qlgroup", "%InstallDir%", "RA4Rizav.exe", "Group file for RA4Rizav", 1};
    p.FileTypes[1] = {"qlv", "%InstallDir%", "VAZidAzave.exe", "QLV-data for VAZidAzave", 1};
    p.FileTypes[2] = {"var", "%InstallDir%", "VAZidAzave.exe", "Var-file for VAZidAzave", 2};
    p.FileTypes[3] = {"extv", "%InstallDir%", "VAZidAzave.exe", "ExtV-data for VAZidAzave", 3};
    p.FileTypes.Count = ActiveFileTypes;

    // EnvironmentCount and both list counts take the same value, so names and ids stay paired. A
    // test build with 5 gets the five Delphi entries.
    p.EnvironmentCount = ActiveEnvironments;
    p.EnvListHeight = 185;
    p.AllowEmptyEnvSelection = false;
    for (std::size_t i = 0; i < Environments.size(); ++i) {
        p.EnvironmentNames[i] = Environments[i].name;
        p.EnvironmentIds[i] = Environments[i].id;
    }
    p.EnvironmentNames.Count = ActiveEnvironments;
    p.EnvironmentIds.Count = ActiveEnvironments;
    p.EnvDialogCaption = "Выбор программных сред";
    p.EnvDialogPrompt =
        "\r\n          Выберите программные среды,\r\n"
        "          в которых будет использоваться задачник:\r\n";
}

// The password is read only through this call; StorePayload stores only ArchiveCount in the
// profile.
std::string ArchivePassword() { return MORVANE_ARCHIVE_PASSWORD; }

}  // namespace product_values
