// remvalo.exe, the uninstaller: the entry of the Windows program. It reads its command line,
// shows the usage when that is not valid, and runs the uninstaller on the log's full path
// with the folders that this system never lets it remove. A silent run writes what it would
// have shown to remvalo.log in the temporary folder (the installation's own folders are gone
// by then); /LOG=path writes the same there as well, also with someone at the screen. The
// log is written as the run goes. An installation run that was killed half-way is rolled
// back first.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlacementJournal.h"
#include "platform/Console.h"
#include "platform/Files.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "profile/MessageFormat.h"
#include "uninstaller/CommandLine.h"
#include "uninstaller/Uninstaller.h"
#include "uninstaller/UninstallerTexts.h"

namespace {

// The silent run's log in the temporary folder.
constexpr const char* RunLogName = "remvalo.log";

std::string InFolder(const std::string& folder, const std::string& name) {
    return folder.ends_with('\\') ? folder + name : folder + "\\" + name;
}

// The installation folder of a log in its UNINST folder.
std::string InstallationFolderOfLog(const std::string& logPath) {
    const std::size_t uninstallFolder = logPath.rfind('\\');
    if (uninstallFolder == std::string::npos) return std::string();
    const std::size_t installation = logPath.rfind('\\', uninstallFolder - 1);
    return installation == std::string::npos || uninstallFolder == 0 ? std::string()
                                                                      : logPath.substr(0, installation);
}

// Where the run's log goes: nowhere for a run at the screen without /LOG.
std::vector<std::string> RunLogPaths(const std::string& commandLine, bool silent) {
    std::vector<std::string> paths;
    const std::string temporary = platform::TemporaryFolder();
    if (silent && !temporary.empty()) paths.push_back(InFolder(temporary, RunLogName));
    const std::string requested = RequestedRunLog(commandLine);
    if (!requested.empty()) paths.push_back(platform::FullPathName(requested));
    return paths;
}

int Uninstall(const std::string& commandLine, bool silent, TRunLog& runLog) {
    try {
        forms::Application().Initialize();
        forms::Application().Title = UninstallerCaption;
        std::optional<TUninstallCommand> command = ParseUninstallCommand(commandLine);
        if (!command) {
            runLog.Add(UsageText);
            if (!silent) {
                platform::ShowMessageBox(UsageText, UninstallerCaption, platform::MessageButtons::Ok,
                                         platform::MessageKind::Error);
            }
            return ExitBadCommandLine;
        }
        // The log by its full long path, the spelling setup gives the folder and its files.
        command->LogPath = platform::LongFullPath(command->LogPath);
        // An installation that was killed half-way is put back before anything is removed.
        RecoverUnfinishedRuns([&runLog](const std::string& text) { runLog.Add(text); });
        RecoverRunInFolder(InstallationFolderOfLog(command->LogPath));
        return RunUninstaller(*command, platform::FoldersNeverRemoved(), runLog);
    } catch (const std::exception& error) {
        runLog.Add(error.what());
        if (!silent) forms::Application().ShowException(error);
        return ExitFatalError;
    }
}

}  // namespace

int forms::ProgramMain() {
    const std::string commandLine = platform::ProgramCommandLine(0, nullptr);
    const bool silent = AsksForSilence(commandLine);
    TRunLog runLog;
    for (const std::string& path : RunLogPaths(commandLine, silent)) runLog.AttachFile(path);
    const int exitCode = Uninstall(commandLine, silent, runLog);
    runLog.Add(FormatText(RunLogExitText, {std::to_string(exitCode)}));
    return exitCode;
}
