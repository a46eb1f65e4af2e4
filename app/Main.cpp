// The setup program's entry: the command line, the application object, the main window
// (whose creation runs start-up) and the message loop until the application is told to
// terminate; a silent run installs without showing the main window. The exit code tells the
// program that started setup how the run ended, and the run log is written last.
#include <exception>
#include <optional>
#include <string>

#include "engine/ExitCodes.h"
#include "engine/RunCheckpoints.h"
#include "frontend/MainWindow.h"
#include "frontend/SetupOutcome.h"
#include "platform/Console.h"
#include "platform/Forms.h"
#include "platform/Shell.h"
#include "platform/Ui.h"
#include "profile/Profile.h"
#include "profile/SetupCommandLine.h"

namespace {

// The paths of the command line taken from the folder setup was started in.
TSetupCommand WithFullPaths(TSetupCommand command) {
    if (!command.Destination.empty()) command.Destination = platform::FullPathName(command.Destination);
    if (!command.LogPath.empty()) command.LogPath = platform::FullPathName(command.LogPath);
    return command;
}

}  // namespace

int forms::ProgramMain() {
    const std::string commandLine = platform::ProgramCommandLine(0, nullptr);
    const std::optional<TSetupCommand> command = ParseSetupCommand(commandLine);
    try {
        Application().Initialize();
        if (!command) {
            if (!AsksForSilentSetup(commandLine))
                platform::ShowMessageBox(SetupUsageText, "Setup", platform::MessageButtons::Ok,
                                         platform::MessageKind::Error);
            return ExitBadCommandLine;
        }
        PassCheckpoint("starting");
        Profile().Command = WithFullPaths(*command);
        TInstF1& setup = Application().CreateForm<TInstF1>();
        if (Profile().Silent) setup.InstallUnattended();
        Application().Run();
    } catch (const std::exception& error) {
        SetupOutcome().ExitCode = ExitFatalError;
        Application().ShowException(error);
    }
    FinishRunLog(Profile());
    PassCheckpoint("ending");
    return SetupOutcome().ExitCode;
}
