// The lines the watches say, the pause for a picture and the end of a watch that waits in vain.
#include "WatchTalk.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

namespace {

// A window becomes visible before it has painted itself: the picture waits this long.
constexpr auto PaintDelay = std::chrono::milliseconds(200);

}  // namespace

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string OneLine(const std::string& text) {
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        line += (text[i] == '\r' || text[i] == '\n') ? std::string(" / ") : std::string(1, text[i]);
    }
    return line;
}

void Photograph(const std::string& name, platform::driver::Window window) {
    namespace driver = platform::driver;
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

int GiveUp(const platform::driver::TProgram& program, const std::string& waitedFor) {
    if (const auto code = program.WaitForExit(std::chrono::milliseconds(0))) {
        Say("exit " + std::to_string(*code));
        return 0;
    }
    Say("timeout " + waitedFor);
    return 1;
}
