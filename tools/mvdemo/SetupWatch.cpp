// The watch of one setup run for the demo. Every wait also looks for message boxes: a clean
// unattended installation shows none, so each one is news for the script (a failed check, a
// damaged payload, a report of problems); it is read out and answered, so that the
// program can go on to its end.
#include "SetupWatch.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "WatchTalk.h"
#include "platform/FormDriver.h"

namespace {

namespace driver = platform::driver;
using driver::Window;
using Clock = std::chrono::steady_clock;

constexpr const char* MainWindowClass = "TInstF1";
constexpr const char* ProgressWindowClass = "TInstF3";
constexpr const char* MessageBoxClass = "#32770";

// Wine starts slowly in a fresh or busy prefix; the automatic start of the installation
// follows the main window within a fraction of a second; the demo payload installs in
// seconds.
constexpr auto StartTimeout = std::chrono::seconds(120);
constexpr auto RunStartTimeout = std::chrono::seconds(30);
constexpr auto RunTimeout = std::chrono::minutes(5);
constexpr auto PollInterval = std::chrono::milliseconds(20);

class TSetupWatch {
public:
    explicit TSetupWatch(const std::string& setupPath) : setup_(setupPath) {}

    int Run() {
        const auto main = WaitForWindow(MainWindowClass, StartTimeout);
        if (!main) return GiveUp(setup_, "main window");
        Photograph("main", *main);
        const auto progress = WaitForWindow(ProgressWindowClass, RunStartTimeout);
        if (!progress) return GiveUp(setup_, "progress window");
        Photograph("progress", *progress);
        return WaitForEnd(RunTimeout) ? 0 : GiveUp(setup_, "end");
    }

private:
    // The first visible window of the class, while the program runs.
    std::optional<Window> WaitForWindow(const char* className, Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline && setup_.Running()) {
            AnswerMessageBoxes();
            const std::vector<Window> windows = setup_.VisibleWindows(className);
            if (!windows.empty()) return windows.front();
            std::this_thread::sleep_for(PollInterval);
        }
        return std::nullopt;
    }

    bool WaitForEnd(Clock::duration timeout) {
        const auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            if (const auto code = setup_.WaitForExit(PollInterval)) {
                Say("exit " + std::to_string(*code));
                return true;
            }
            AnswerMessageBoxes();
        }
        return false;
    }

    void AnswerMessageBoxes() {
        for (Window box : setup_.VisibleWindows(MessageBoxClass)) {
            if (std::find(answered_.begin(), answered_.end(), box) != answered_.end()) continue;
            answered_.push_back(box);
            Say("message " + OneLine(driver::MessageBoxText(box)));
            driver::AnswerMessageBox(box, driver::IdOk);
        }
    }

    driver::TProgram setup_;
    std::vector<Window> answered_;
};

}  // namespace

int WatchSetup(const std::string& setupPath) {
    TSetupWatch watch(setupPath);
    return watch.Run();
}
