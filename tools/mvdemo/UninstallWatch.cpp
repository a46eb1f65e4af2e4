// The watch of one uninstaller run for the demo. Its two boxes are expected: the question,
// answered Yes, and the final message, answered OK; any further box is news for the script
// and answered OK too.
#include "UninstallWatch.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "WatchTalk.h"
#include "platform/FormDriver.h"
#include "platform/ShellLinks.h"

namespace {

namespace driver = platform::driver;
using driver::Window;
using Clock = std::chrono::steady_clock;

constexpr const char* MessageBoxClass = "#32770";
// Every wait for a box, and the wait for the end after the last expected box, gives up after this
// long.
constexpr auto BoxTimeout = std::chrono::seconds(60);
constexpr auto PollInterval = std::chrono::milliseconds(20);

class TUninstallWatch {
public:
    explicit TUninstallWatch(const platform::TShellLinkInfo& link) : program_(link.Target, link.Arguments) {}

    int Run() {
        // The first new box is taken as the question and answered Yes, and the next as the final
        // message and answered OK; a wait that runs out or a program that stops first goes to
        // GiveUp.
        if (!AnswerBox("uninstall-question", driver::IdYes)) return GiveUp(program_, "question");
        if (!AnswerBox("uninstall-final", driver::IdOk)) return GiveUp(program_, "final message");
        const auto deadline = Clock::now() + BoxTimeout;
        while (Clock::now() < deadline) {
            if (const auto code = program_.WaitForExit(PollInterval)) {
                Say("exit " + std::to_string(*code));
                return 0;
            }
            // After the final message, any box not seen before is read out and answered OK while
            // the exit is awaited.
            if (const auto box = NewBox()) {
                Say("message " + OneLine(driver::MessageBoxText(*box)));
                driver::AnswerMessageBox(*box, driver::IdOk);
            }
        }
        return GiveUp(program_, "end");
    }

private:
    // Returns the first visible box not returned before and records it in answered_, so a box
    // still on screen after its answer is not taken twice.
    std::optional<Window> NewBox() {
        for (Window box : program_.VisibleWindows(MessageBoxClass)) {
            if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) continue;
            answered_.push_back(box);
            return box;
        }
        return std::nullopt;
    }

    // Polls until a new box appears, the deadline passes or the program stops running; the box is
    // photographed before it is answered, so the picture shows it untouched.
    bool AnswerBox(const std::string& name, int button) {
        const auto deadline = Clock::now() + BoxTimeout;
        while (Clock::now() < deadline && program_.Running()) {
            if (const auto box = NewBox()) {
                Photograph(name, *box);
                Say("said " + name + " " + OneLine(driver::MessageBoxText(*box)));
                driver::AnswerMessageBox(*box, button);
                return true;
            }
            std::this_thread::sleep_for(PollInterval);
        }
        return false;
    }

    driver::TProgram program_;
    std::vector<Window> answered_;
};

// Says start or timeout shortcut, so the script hears which way it went before anything runs.
std::optional<platform::TShellLinkInfo> ReadAnnouncedShortcut(const std::string& linkPath) {
    std::optional<platform::TShellLinkInfo> link = platform::ReadShellLink(linkPath);
    if (link) {
        Say("start " + link->Target + " " + link->Arguments);
    } else {
        Say("timeout shortcut " + linkPath);
    }
    return link;
}

}  // namespace

int WatchUninstall(const std::string& linkPath) {
    const std::optional<platform::TShellLinkInfo> link = ReadAnnouncedShortcut(linkPath);
    if (!link) return 1;
    TUninstallWatch watch(*link);
    return watch.Run();
}

int RunShortcut(const std::string& linkPath) {
    const std::optional<platform::TShellLinkInfo> link = ReadAnnouncedShortcut(linkPath);
    if (!link) return 1;
    const driver::TProgram program(link->Target, link->Arguments);
    std::optional<std::uint32_t> code;
    // No deadline: the loop checks once a second until the program ends.
    while (!(code = program.WaitForExit(std::chrono::seconds(1)))) {
    }
    Say("exit " + std::to_string(*code));
    return 0;
}
