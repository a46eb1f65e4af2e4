// mvdemo: the Windows half of the demo (scripts/demo.sh), run under Wine.
//   mvdemo watch SETUP.EXE    runs the setup program and reports its windows (SetupWatch.h)
//   mvdemo links LINK.lnk...  prints the target, arguments and working folder of shortcuts
//   mvdemo uninstall LINK.lnk runs what the uninstall shortcut starts and reports its boxes
//                             (UninstallWatch.h)
//   mvdemo start LINK.lnk     runs what a shortcut starts and waits for its end
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "SetupWatch.h"
#include "ShortcutReport.h"
#include "UninstallWatch.h"
#include "platform/Console.h"

namespace {

constexpr int ExitUsage = 2;
constexpr const char* Usage =
    "usage: mvdemo watch SETUP.EXE\n"
    "       mvdemo links LINK.lnk...\n"
    "       mvdemo uninstall LINK.lnk\n"
    "       mvdemo start LINK.lnk\n";

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() == 2 && arguments[0] == "watch") return WatchSetup(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "uninstall") return WatchUninstall(arguments[1]);
    if (arguments.size() == 2 && arguments[0] == "start") return RunShortcut(arguments[1]);
    if (arguments.size() >= 2 && arguments[0] == "links")
        return PrintShortcuts(std::vector<std::string>(arguments.begin() + 1, arguments.end()));
    std::fputs(Usage, stderr);
    return ExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    platform::InitConsole();
    try {
        return Run(platform::ProgramArguments(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "mvdemo: %s\n", error.what());
        return ExitUsage;
    }
}
