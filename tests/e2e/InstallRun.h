// Whole installations, end to end: a distribution folder with a payload, an override file
// that puts the destination into the test's temporary folder and starts the installation
// by itself, and what the run leaves behind outside that folder (the program group of all
// users and the running account's one of earlier versions, the system folder's files, the
// uninstaller's stand-in, file types in the registry), cleared before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SetupFolder.h"

namespace e2e {

inline constexpr const char* GroupFolderName = "Morvane for ZI4";
inline constexpr const char* LogName = "tmorvaneql4.log";
inline constexpr const char* SystemEntryName = "MVE2ETST.DLL";  // the payload's SYSTEM\ entry
inline constexpr const char* LogHeader =
    "Uninstall Morvane for ZI4|Do you want to uninstall Morvane for ZI4?|"
    "Morvane for ZI4 has uninstalled completely.|"
    "Morvane for ZI4 has uninstalled but the following files have not removed:|";
inline constexpr const char* SuccessReport =
    "The Morvane system is installed successfully.\r\n"
    "Shortcuts of the Morvane system are placed in the \"Morvane for ZI4\" program group of the Start Menu "
    "of all users.";
inline constexpr const char* ReportCaption = "Information";
inline constexpr const char* RunLogName = "setup.log";  // beside the uninstall log

// What the 32-bit setup program meets on the test's machine. On 64-bit Windows (the build's
// Wine prefix) it runs under WOW64: Program Files is "Program Files (x86)", and the folder it
// knows as C:\windows\system32 is, by file-system redirection, the 32-bit system folder
// syswow64. On 32-bit Windows (a prefix made with WINEARCH=win32) both are the plain ones.
struct MachineFolders {
    bool wow64 = true;
    std::string programFiles;        // the parent of the default destination
    std::string systemFolderName;    // the folder below C:\windows that gets the SYSTEM entries
    std::string shellSystemDir;      // the system folder as the system's own shell names it
    std::string commandProcessor;    // cmd.exe of the system's own bitness
};
MachineFolders ThisMachine();
// A path below the machine's drive C: as the Linux side holds it (the prefix's drive_c,
// through drive Z:), which no file-system redirection changes.
std::string OnMachineDisk(const std::string& relativeToDriveC);
// Whether the system's own command processor (64-bit on 64-bit Windows), which sees the
// folders as the shell does, finds a file at path.
bool ExistsForTheShell(const std::string& path);

class InstallRun : public ::testing::Test {
protected:
    // With the product build of setup.exe.
    InstallRun();
    // With another build of the setup program.
    explicit InstallRun(const std::string& setupProgram);
    ~InstallRun() override;

    // setup.ini, in the ANSI code page: the destination and AutoRun in [Main], then the
    // lines of extra (whole sections, or keys that continue [Main]).
    void WriteOverrides(const std::string& extra = std::string()) const;
    // Waits for the final report, answers it and expects the program to end; the report's
    // text, or empty when none came.
    std::string AnswerReport();
    // Waits for a message box with exactly this text and caption; fails the test otherwise.
    Window ExpectBox(const std::string& caption, const std::string& text);

    // A path below the destination, the program group and the system folder.
    std::string Installed(const std::string& relative) const { return installDir + "\\" + relative; }
    std::string InGroup(const std::string& name) const { return groupDir + "\\" + name; }
    std::string InSystem(const std::string& name) const { return systemDir + "\\" + name; }
    // The uninstall log as its bytes, and as an ANSI text line by line in UTF-8; the lines
    // fail the test when one does not end with CR LF.
    std::string LogBytes() const;
    std::vector<std::string> LogLines() const;
    // A run log's entries as texts, without their times (further lines joined with CR LF);
    // fails the test when an entry does not start with a time.
    std::vector<std::string> RunLogEntries(const std::string& path) const;
    // The name of the entry in the list of installed programs whose InstallLocation is the
    // folder, when there is one; fails the test when there are several.
    std::optional<std::string> UninstallEntryOf(const std::string& folder) const;
    // The lines of Wine's own list of installed programs ("key|||name"), as its
    // `uninstaller --list` prints them.
    std::vector<std::string> WineInstalledPrograms() const;

    SetupFolder folder;
    std::string installDir;  // inside the distribution folder, created by the run
    std::string systemDir;
    std::string groupDir;      // in the Start Menu of all users
    std::string userGroupDir;  // in the running account's Start Menu, where earlier versions put it
    std::string uninstaller;  // a stand-in for the external uninstaller in the system folder
    int codePage;             // the system's ANSI code page: 1252, or 1251 on a Russian system

private:
    void ClearTraces() const;
};

}  // namespace e2e
