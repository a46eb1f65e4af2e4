// The product profile: the one process-wide record of folders, product identity, what to
// install, the override switches and every text that the setup program shows. Start-up fills
// it with the build values (ProductValues.cpp) and the override file; the Install command and
// the installation run read it and change a few fields. Texts are UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "profile/ProfileList.h"

// One shortcut.
struct TLink {
    std::string Target;     // file the shortcut points to
    std::string Arguments;  // command-line arguments, may be empty
    std::string WorkDir;    // working folder
    std::string Folder;     // folder in which the shortcut file is created
    std::string Name;       // shortcut file name without ".lnk"
};

// One file association.
struct TFileExt {
    std::string Extension;    // without the dot
    std::string Folder;       // folder of the handling program
    std::string Program;      // file name of the handling program
    std::string Description;  // description of the file type
    int IconIndex = 0;        // icon inside the handling program
};

// What setup.exe's command line asks: /S (silent), /D=path (the destination, over the
// override file's), /LOG=path (a copy of the run log there).
struct TSetupCommand {
    bool Silent = false;
    std::string Destination;
    std::string LogPath;
};

struct TProductProfile {
    // Folders; none ends with a backslash, a drive root is a bare drive such as C:.
    std::string SourceDir;
    std::string ProgramFilesDir;
    std::string InstallDir;
    std::string SystemDir;
    // The Start Menu's Programs folder and the Desktop folder of all users: the program group
    // and the shortcuts of an installation for the machine go there.
    std::string ProgramsDir;
    std::string DesktopDir;
    // The same folders of the account that runs setup, where earlier installations put the
    // shortcuts; a run takes its shortcuts away from there.
    std::string UserProgramsDir;
    std::string UserDesktopDir;

    // Identity and payload.
    std::string ProductName;
    std::string ProductKind;
    std::string ProductKindAlt;
    std::string Version;
    std::string InstallCaption;
    std::string GroupName;  // relative to ProgramsDir, with a leading backslash
    std::string ArchiveName;
    int ArchiveCount = 0;
    std::string LogName;

    // Identity texts that start-up puts on the main window.
    std::string AppTitle;
    std::string WindowCaption;
    std::string TitleText;
    std::string SubtitleText;
    std::string CopyrightText;
    std::string DestinationPrompt;
    std::string DefaultDirName;

    // Checks before installing.
    std::string PreviousVersionDir;
    std::string PreviousVersionMessage;
    TProfileList<std::string, 101> RequiredFiles;
    std::string RequiredFilesMessage;

    // What the installation run installs.
    TProfileList<std::string, 101> CreateDirs;
    TProfileList<std::string, 101> PreservedFiles;
    TProfileList<std::string, 51> ExtraUninstallEntries;
    TProfileList<TLink, 51> Shortcuts;
    TProfileList<TFileExt, 21> FileTypes;
    std::string UninstallTexts[4];
    std::string SetupCopyName;
    std::string PostInstallProgram;
    std::string PostInstallParams;
    std::string PostInstallWorkDir;
    std::string PostInstallNote;
    // The list of installed programs: the publisher it names, the program whose icon it shows
    // (may hold %InstallDir%), and the uninstaller that its commands and the uninstall
    // shortcuts start.
    std::string Publisher;
    std::string MainProgram;
    std::string UninstallerProgram;

    // Programming environments; EnvironmentCount applies to both parallel lists.
    TProfileList<std::string, 21> EnvironmentNames;
    TProfileList<std::string, 21> EnvironmentIds;
    int EnvironmentCount = 0;
    std::string EnvDialogCaption;
    std::string EnvDialogPrompt;
    int EnvListHeight = 0;
    bool AllowEmptyEnvSelection = false;

    // Settings of the override file (their defaults are set when it is read).
    std::string InstallDirOverride;
    bool AutoRun = false;
    bool SelectDialog = false;
    bool FinalMessage = false;
    bool StartMenu = false;
    bool Desktop = false;
    bool Run = false;
    std::string Params;
    TProfileList<std::string, 21> ExcludeDirEntries;
    // Silent: no window and no message box; every question is answered as an unattended run
    // must, and what the boxes would have said goes to the run log (Main/Silent=1, or /S).
    bool Silent = false;

    // The command line (read before start-up, kept over the override file's defaults).
    TSetupCommand Command;

    // Built by the Install command; absent until then.
    std::optional<std::vector<std::string>> ExcludedEnvironments;
    // The folders the Install command created to make InstallDir, outermost first: a run
    // that fails removes them again when they are empty.
    std::vector<std::string> FoldersMadeForInstallDir;

    // Messages and captions.
    std::string MissingPartMessage;
    std::string VersionFormat;
    std::string BuildDateFormat;
    std::string AboutButtonCaption;
    std::string InstallCaptionFormat;
    std::string ReadmeViewerCaption;
    std::string LicenseViewerCaption;
    std::string ExitConfirmation;
    std::string CreateDirFailedMessage;
    std::string ReadOnlyDirMessage;
    std::string DataReadingSuffix;
    std::string DataReadErrorMessage;
    std::string FileLockedMessage;
    std::string CopyingSuffix;
    std::string ShortcutsSuffix;
    std::string GroupFailedMessage;
    std::string UpdateFailedList;
    std::string CreateFailedList;
    std::string ShortcutFailedList;
    std::string SuccessMessage;
    std::string ShortcutsPlacedMessage;
    std::string InstalledMessage;
    std::string ProblemsAdvice;
    std::string OldComponentsWarning;
    std::string BrowseCaption;
    std::string InstallButtonCaption;
    std::string ExitButtonCaption;
    std::string LicenseButtonCaption;
    std::string CancelCaption;
    // Texts of the run log: the destination, an answer given by the unattended run (with one
    // of the button names), the exit code, the name of the log beside the uninstall log.
    std::string RunLogInstallFormat;
    std::string RunLogAnswerFormat;
    std::string RunLogExitFormat;
    std::string OkButtonName;
    std::string YesButtonName;
    std::string NoButtonName;
    std::string RetryButtonName;
    std::string IgnoreButtonName;
    std::string RunLogName;
};

// The record of this process; it lives until the program ends.
TProductProfile& Profile();
