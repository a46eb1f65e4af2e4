// The shared fixture of whole installations: setup.ini, the final report, the uninstall log
// and the cleaning of what a run leaves outside the test's folder.
#include "InstallRun.h"

#include "AnsiBytes.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/Files.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "tests/support/TestFiles.h"

namespace e2e {

namespace driver = platform::driver;

namespace {

// What the installations' entries in the list of installed programs are called.
constexpr const char* ProductDisplayName = "Morvane";
// A run log's entry begins with its time, "yyyy-mm-dd hh:mm:ss", and two blanks.
constexpr std::size_t RunLogTimeWidth = 21;
constexpr const char* RunLogContinuation = "    ";

// The keys of the test profile's file types: the extension keys and the type keys.
constexpr const char* FileTypeKeys[] = {".qlgroup", "qlgroup", ".qlv", "qlv", ".var", "var", ".extv", "extv"};

// Removing through the error_code overload keeps a missing or locked tree from throwing, so the
// cleaning goes on with the other traces.
void RemoveTree(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(testsupport::Native(folder), ignored);
}

}  // namespace

// When the shell and this process name the same system folder, no WOW64 redirection is in play, so
// the plain 32-bit layout applies.
MachineFolders ThisMachine() {
    // Under WOW64 the system's shell names the 32-bit system folder by a name of its own.
    if (platform::ShellSystemDirectory() == platform::SystemDirectory()) {
        return {false, "C:\\Program Files", "system32", "C:\\windows\\system32", "C:\\windows\\system32\\cmd.exe"};
    }
    // A 32-bit process reaches the 64-bit system folder as sysnative.
    return {true, "C:\\Program Files (x86)", "syswow64", "C:\\windows\\syswow64", "C:\\windows\\sysnative\\cmd.exe"};
}

std::string OnMachineDisk(const std::string& relativeToDriveC) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) {
        ADD_FAILURE() << "WINEPREFIX is not set: the tests run under scripts/wine-run.sh";
        return std::string();
    }
    // With WINEPREFIX "/root/.wine" and "windows/syswow64/X.DLL", the result is
    // "Z:\root\.wine\drive_c\windows\syswow64\X.DLL". When the variable is missing, the failure is
    // non-fatal and the caller goes on with an empty path.
    std::string path = std::string("Z:") + prefix + "/drive_c/" + relativeToDriveC;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

bool ExistsForTheShell(const std::string& path) {
    // cmd's exit code carries the answer: 0 when the file exists, 1 when it does not. The quotes
    // keep paths with blanks whole.
    driver::TProgram shell(ThisMachine().commandProcessor, "/c if exist \"" + path + "\" (exit 0) else (exit 1)");
    return shell.WaitForExit(WindowTimeout) == 0u;
}

InstallRun::InstallRun() : InstallRun(MORVANE_SETUP_EXE) {}

InstallRun::InstallRun(const std::string& setupProgram)
    : folder(setupProgram),
      installDir(folder.Path() + "\\Morvane"),
      systemDir(platform::SystemDirectory()),
      groupDir(platform::ShellFolderPath(platform::ShellFolder::CommonPrograms) + "\\" + GroupFolderName),
      userGroupDir(platform::ShellFolderPath(platform::ShellFolder::Programs) + "\\" + GroupFolderName),
      uninstaller(systemDir + "\\remvalo.exe"),
      codePage(SystemAnsiCodePage()) {
    // Leftovers from an earlier test that did not reach its destructor would otherwise change what
    // this run finds.
    ClearTraces();
    // ClearTraces ran just before, so this write makes a fresh file at the uninstaller's path. The
    // destructor deletes it again.
    testsupport::WriteFileBytes(uninstaller, "the uninstaller's stand-in");
}

InstallRun::~InstallRun() {
    folder.Stop();  // a program that still runs could write again
    ClearTraces();
}

void InstallRun::ClearTraces() const {
    RemoveTree(groupDir);
    RemoveTree(userGroupDir);
    platform::DeleteFile(InSystem(SystemEntryName));
    platform::DeleteFile(uninstaller);
    // The registry keys are deleted whether or not the run made them.
    for (const char* key : FileTypeKeys) platform::DeleteMachineClassesKey(key);
    // Entries are matched by their DisplayName alone, so other programs' entries stay. All of this
    // product's entries go, whichever folder they name.
    for (const std::string& entry : platform::UninstallEntryNames())
        if (platform::ReadUninstallEntryText(entry, "DisplayName") == ProductDisplayName)
            platform::DeleteUninstallEntry(entry);
}

void InstallRun::WriteOverrides(const std::string& extra) const {
    // The extra text follows the AutoRun line, so bare keys such as "FinalMessage=0\r\n" continue
    // [Main]. A "[Links]" line starts a section of its own.
    folder.WriteFile("setup.ini",
                     ToAnsiBytes("[Main]\r\nInstallDir=" + installDir + "\r\nAutoRun=1\r\n" + extra, codePage));
}

std::string InstallRun::AnswerReport() {
    const auto box = folder.WaitForVisibleWindow(MessageBoxClass);
    if (!box) {
        ADD_FAILURE() << "no final report";
        return std::string();
    }
    // The caption and text are read before answering, since the box is gone once it is answered.
    EXPECT_EQ(driver::Text(*box), ReportCaption);
    const std::string text = driver::MessageBoxText(*box);
    driver::AnswerMessageBox(*box, driver::IdOk);
    EXPECT_TRUE(folder.EndsNormally()) << "the program ends after its report";
    return text;
}

Window InstallRun::ExpectBox(const std::string& caption, const std::string& text) {
    const Window box = folder.WaitForMessageBox();
    // A null window lets the caller's ASSERT_TRUE stop the test. A wrong caption or text only
    // records a failure, and the box is still returned so that it can be answered.
    if (!box) return nullptr;
    EXPECT_EQ(driver::Text(box), caption);
    EXPECT_EQ(driver::MessageBoxText(box), text);
    return box;
}

std::string InstallRun::LogBytes() const {
    return testsupport::ReadFileBytes(Installed(std::string("UNINST\\") + LogName));
}

std::vector<std::string> InstallRun::LogLines() const {
    const std::string text = FromAnsiBytes(LogBytes(), codePage);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\nb\r\n" gives {"a", "b"}, and an empty log gives no lines. Text after the last CR LF is
    // kept as a line, but it fails the test.
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "the log's last line has no line break";
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> InstallRun::RunLogEntries(const std::string& path) const {
    const std::string text = FromAnsiBytes(testsupport::ReadFileBytes(path), codePage);
    std::vector<std::string> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        // Unlike LogLines, a last line without CR LF is accepted. start then passes the text's end
        // and stops the loop.
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 2;
        // A line of four blanks and "more" adds "\r\nmore" to the entry before it.
        if (line.starts_with(RunLogContinuation) && !entries.empty()) {
            entries.back() += "\r\n" + line.substr(std::string(RunLogContinuation).size());
        } else if (line.size() >= RunLogTimeWidth && line.compare(RunLogTimeWidth - 2, 2, "  ") == 0) {
            entries.push_back(line.substr(RunLogTimeWidth));
        } else {
            ADD_FAILURE() << "a run log line without its time: " << line;
        }
    }
    return entries;
}

std::optional<std::string> InstallRun::UninstallEntryOf(const std::string& folder) const {
    std::optional<std::string> found;
    for (const std::string& entry : platform::UninstallEntryNames()) {
        // InstallLocation must equal the folder exactly, letter case included.
        if (platform::ReadUninstallEntryText(entry, "InstallLocation") != folder) continue;
        // A second match records a failure, and the function still returns the last name found.
        if (found) ADD_FAILURE() << "two entries for " << folder << ": " << *found << ", " << entry;
        found = entry;
    }
    return found;
}

std::vector<std::string> InstallRun::WineInstalledPrograms() const {
    const std::string listed = folder.Path() + "\\installed programs.txt";
    // The list is sent to a file in the test's folder and read back from there. cmd of the
    // system's own bitness starts Wine's uninstaller.
    driver::TProgram list(ThisMachine().commandProcessor, "/c uninstaller --list > \"" + listed + "\"");
    EXPECT_EQ(list.WaitForExit(WindowTimeout), 0u);
    std::vector<std::string> lines;
    std::istringstream text(testsupport::ReadFileBytes(listed));
    for (std::string line; std::getline(text, line);) {
        // The list's lines end in CR LF. getline splits at LF, so the CR is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace e2e
