// The distribution folder of an end-to-end test, a temporary folder of the test support.
#include "SetupFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/ExitCodes.h"
#include "platform/Files.h"
#include "tests/support/TestFiles.h"

namespace e2e {

namespace {

// The pause between checks in every wait below except the silent-run watch; each of those waits
// gives up after WindowTimeout.
constexpr auto PollInterval = std::chrono::milliseconds(50);
// A silent run is watched more closely: a window that shows briefly must not slip by.
constexpr auto ScreenPollInterval = std::chrono::milliseconds(10);
// The codes setup.exe ends with (engine/ExitCodes.h).
constexpr std::uint32_t ProgramExitCodes[] = {ExitSuccess,       ExitCheckFailed,    ExitUserCancelled,
                                              ExitFatalError,    ExitBadCommandLine, ExitRestartNeeded};

}  // namespace

// Packs a date into the MS-DOS date and time format: the date fills the high 16 bits (years since
// 1980 in bits 9 to 15, month in 5 to 8, day in 0 to 4), and the time is 12:00:00 (hour 12 in bits
// 11 to 15). For example, 2001-03-04 gives (21<<9)|(3<<5)|4 = 0x2A64, and noon is 0x6000, so the
// result is 0x2A646000.
std::uint32_t DosNoon(int year, int month, int day) {
    const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                               (static_cast<std::uint32_t>(month) << 5) | static_cast<std::uint32_t>(day);
    const std::uint32_t noon = 12u << 11;
    return (date << 16) | noon;
}

// Uses the default setup program of the build.
SetupFolder::SetupFolder() : SetupFolder(MORVANE_SETUP_EXE) {}

SetupFolder::SetupFolder(const std::string& setupProgram) {
    // call_once switches Wine's window mode a single time per test process, before the first
    // setup.exe is copied and started.
    static std::once_flag screenPrepared;
    std::call_once(screenPrepared, platform::driver::UseUnmanagedWindowsUnderWine);
    // copy_file with default options throws if setup.exe already exists, so each folder takes one
    // setup program.
    std::filesystem::copy_file(testsupport::Native(setupProgram), testsupport::Native(folder_ / "setup.exe"));
}

// Drops the program before the other members are destroyed, whatever order they are declared in.
SetupFolder::~SetupFolder() { program_.reset(); }

void SetupFolder::WriteFile(const std::string& name, const std::string& content) const {
    testsupport::WriteFileBytes(folder_ / name, content);
}

// The content is a fixed placeholder; the date stamp is the part that matters. ASSERT_TRUE in a
// void helper ends only this function on failure, not the calling test.
void SetupFolder::WritePayloadPart(const std::string& name, int year, int month, int day) const {
    WriteFile(name, "payload");
    ASSERT_TRUE(platform::FileSetDate(folder_ / name, DosNoon(year, month, day)));
}

// Takes the file from the fixtures' payloads folder; like the constructor, it throws if the name
// already exists here.
void SetupFolder::CopyPayload(const std::string& payload, const std::string& name) const {
    std::filesystem::copy_file(testsupport::Native(testsupport::FixturePath("payloads\\" + payload)),
                               testsupport::Native(folder_ / name));
}

// A second Start destroys the earlier program object. The returned reference stays valid until the
// next Start or until the folder is destroyed.
platform::driver::TProgram& SetupFolder::Start(const std::string& arguments) {
    program_ = std::make_unique<platform::driver::TProgram>(folder_ / "setup.exe", arguments);
    return *program_;
}

// On timeout it records a non-fatal failure and returns a null window, so callers must still check
// the handle.
Window SetupFolder::VisibleMainWindow() {
    const auto window = WaitForVisibleWindow(MainWindowClass);
    if (!window) ADD_FAILURE() << "the main window did not appear";
    return window.value_or(nullptr);
}

Window SetupFolder::WaitForMessageBox() {
    const auto box = WaitForVisibleWindow(MessageBoxClass);
    if (!box) ADD_FAILURE() << "no message box appeared";
    return box.value_or(nullptr);
}

// Requires Start first. The wait stops early once the program has ended, since no window can
// appear after that. It returns the first match.
std::optional<Window> SetupFolder::WaitForVisibleWindow(const std::string& className) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (std::chrono::steady_clock::now() < deadline && program_->Running()) {
        const auto windows = program_->VisibleWindows(className);
        if (!windows.empty()) return windows.front();
        std::this_thread::sleep_for(PollInterval);
    }
    return std::nullopt;
}

std::optional<Window> SetupFolder::WaitForVisibleWindowWithText(const std::string& className,
                                                                const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    while (std::chrono::steady_clock::now() < deadline && program_->Running()) {
        for (Window window : program_->VisibleWindows(className)) {
            // The window's text must match exactly.
            if (platform::driver::MessageBoxText(window) == text) return window;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    return std::nullopt;
}

void SetupFolder::WaitUntilHidden(Window window) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    // The wait ends as soon as the window is either destroyed or hidden.
    while (platform::driver::Exists(window) && platform::driver::IsVisible(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the window stayed visible";
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

void SetupFolder::WaitUntilGone(Window window) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    // Only destruction ends this wait; a hidden window keeps it going.
    while (platform::driver::Exists(window)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the window stayed";
            return;
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

bool SetupFolder::WaitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + WindowTimeout;
    // The condition is checked before any sleep, so one that already holds returns true at once.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(PollInterval);
    }
    return true;
}

bool SetupFolder::EndsNormally() {
    const auto code = ExitCode();
    // False if the program has not exited within WindowTimeout, or if it ended with a code outside
    // setup.exe's own list.
    return code && std::find(std::begin(ProgramExitCodes), std::end(ProgramExitCodes), *code) != std::end(ProgramExitCodes);
}

std::optional<std::uint32_t> SetupFolder::ExitCode() { return program_->WaitForExit(WindowTimeout); }

// Every window seen in one poll is reported before returning false. A program still running at the
// deadline also fails. A run that ends with no window seen returns true.
bool SetupFolder::EndsWithoutAnyWindow(std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool unseen = true;
    while (program_->Running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ADD_FAILURE() << "the program did not end";
            return false;
        }
        // An empty class name asks for visible windows of any class.
        for (Window window : program_->VisibleWindows(std::string())) {
            ADD_FAILURE() << "a window became visible: class " << platform::driver::ClassName(window) << ", \""
                          << platform::driver::Text(window) << "\"";
            unseen = false;
        }
        if (!unseen) return false;
        std::this_thread::sleep_for(ScreenPollInterval);
    }
    return unseen;
}

}  // namespace e2e
