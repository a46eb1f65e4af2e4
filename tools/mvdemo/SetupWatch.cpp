// The watch of one setup run for the demo. Every wait also looks for message boxes: a clean
// unattended installation shows none, so each one is news for the script (a failed check, a
// damaged payload, a report of problems); it is read out and answered, so that the
// program can go on to its end.
#include "SetupWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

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
// A window becomes visible before it has painted itself: the picture waits this long.
constexpr auto PaintDelay = std::chrono::milliseconds(200);
constexpr auto PollInterval = std::chrono::milliseconds(20);

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// A message text on one line: each line break becomes " / ".
std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += (text[i] == '\r' || text[i] == '\n') ? std::string(" / ") : std::string(1, text[i]);
    }
    return line;
}

class TSetupWatch {
public:
    explicit TSetupWatch(const std::string& setupPath) : setup_(setupPath) {}

    int Run() {
        const auto main = WaitForWindow(MainWindowClass, StartTimeout);
        if (!main) return GiveUp("main window");
        Photograph("main", *main);
        const auto progress = WaitForWindow(ProgressWindowClass, RunStartTimeout);
        if (!progress) return GiveUp("progress window");
        Photograph("progress", *progress);
        return WaitForEnd(RunTimeout) ? 0 : GiveUp("end");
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

    // Announces the window, once it has had the time to paint itself, and waits until the
    // script has taken its picture.
    void Photograph(const std::string& name, Window window) {
        std::this_thread::sleep_for(PaintDelay);
        if (!driver::IsVisible(window)) {
            Say("missed " + name);
            return;
        }
        const driver::WindowBounds bounds = driver::Bounds(window);
        Say("window " + name + " " + std::to_string(bounds.Left) + " " + std::to_string(bounds.Top) + " " +
            std::to_string(bounds.Width) + " " + std::to_string(bounds.Height));
        std::string done;
        std::getline(std::cin, done);
        Say("capture " + name + (driver::IsVisible(window) ? " ok" : " late"));
    }

    // A program that has ended by itself reports its exit; one that is stuck is ended when
    // the watch goes.
    int GiveUp(const std::string& waitedFor) {
        if (const auto code = setup_.WaitForExit(std::chrono::milliseconds(0))) {
            Say("exit " + std::to_string(*code));
            return 0;
        }
        Say("timeout " + waitedFor);
        return 1;
    }

    driver::TProgram setup_;
    std::vector<Window> answered_;
};

}  // namespace

int WatchSetup(const std::string& setupPath) {
    TSetupWatch watch(setupPath);
    return watch.Run();
}
