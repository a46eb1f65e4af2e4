// remvalo.exe, the uninstaller: the entry of the Windows program. It reads its command line,
// shows the usage when that is not valid, and runs the uninstaller on the log's full path
// with the folders that this system never lets it remove.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/Console.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "uninstaller/CommandLine.h"
#include "uninstaller/Uninstaller.h"
#include "uninstaller/UninstallerTexts.h"

int forms::ProgramMain() {
    const std::vector<std::string> arguments = platform::ProgramArguments(0, nullptr);
    const bool silent = AsksForSilence(arguments);
    try {
        Application().Initialize();
        Application().Title = UninstallerCaption;
        std::optional<TUninstallCommand> command = ParseUninstallCommand(arguments);
        if (!command) {
            if (!silent) {
                platform::ShowMessageBox(UsageText, UninstallerCaption, platform::MessageButtons::Ok,
                                         platform::MessageKind::Error);
            }
            return ExitNotStarted;
        }
        command->LogPath = platform::FullPathName(command->LogPath);
        return RunUninstaller(*command, platform::FoldersNeverRemoved());
    } catch (const std::exception& error) {
        if (!silent) Application().ShowException(error);
        return ExitSomethingLeft;
    }
}
