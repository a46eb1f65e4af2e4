// A distribution folder for one end-to-end test: a copy of setup.exe beside the files a
// test puts there (payload parts, readme.txt, license.txt, setup.ini), the running setup
// program, and waits for its windows.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/FormDriver.h"
#include "tests/support/TempFolder.h"

namespace e2e {

using platform::driver::Window;

inline constexpr auto WindowTimeout = std::chrono::seconds(30);
inline constexpr const char* MainWindowClass = "TInstF1";
inline constexpr const char* MainWindowCaption = "Morvane Install";
inline constexpr const char* MessageBoxClass = "#32770";

// Noon of a day as an MS-DOS date and time (date in the high half), as file dates are set.
std::uint32_t DosNoon(int year, int month, int day);

// Program Files as setup.exe of this build sees it on the build's 64-bit Wine prefix: the
// 32-bit program runs under WOW64 and gets "Program Files (x86)"; the 64-bit build (made only
// on machines that run no 32-bit programs) gets the plain one.
inline std::string SetupProgramFiles() {
    return sizeof(void*) == 4 ? "C:\\Program Files (x86)" : "C:\\Program Files";
}

class SetupFolder {
public:
    // With setup.exe of the product build.
    SetupFolder();
    // With another build of the setup program (a full path), copied in as setup.exe.
    explicit SetupFolder(const std::string& setupProgram);
    ~SetupFolder();
    SetupFolder(const SetupFolder&) = delete;
    SetupFolder& operator=(const SetupFolder&) = delete;

    // UTF-8 with backslashes.
    const std::string& Path() const { return folder_.Path(); }
    // A file beside setup.exe with the given content.
    void WriteFile(const std::string& name, const std::string& content) const;
    // A payload part whose last-write date is the given day (local time).
    void WritePayloadPart(const std::string& name, int year, int month, int day) const;
    // A payload archive made at build time (its name under the fixtures' payloads folder),
    // copied in under name.
    void CopyPayload(const std::string& payload, const std::string& name) const;

    // Starts setup.exe from the folder, with the arguments (one command-line text).
    platform::driver::TProgram& Start(const std::string& arguments = std::string());
    platform::driver::TProgram& Program() { return *program_; }
    // Ends the program if it still runs.
    void Stop() { program_.reset(); }
    // The main window once it is visible; fails the test when it does not appear.
    Window VisibleMainWindow();
    // The first visible message box of the program; fails the test when none appears.
    Window WaitForMessageBox();
    // The first visible top-level window of the class, once one appears.
    std::optional<Window> WaitForVisibleWindow(const std::string& className);
    // The first visible message box (or other top-level window) of the class whose text
    // control shows text.
    std::optional<Window> WaitForVisibleWindowWithText(const std::string& className, const std::string& text);
    // Waits until a window of the program is hidden or gone.
    void WaitUntilHidden(Window window);
    // Waits until a window of the program (a message box that was answered) is gone.
    void WaitUntilGone(Window window);
    // Whether condition holds within the window timeout: keys and clicks are posted, so
    // their effects come a little later.
    static bool WaitFor(const std::function<bool()>& condition);
    // Whether the program has ended by itself within the window timeout, with one of its own
    // exit codes (not killed, not crashed).
    bool EndsNormally();
    // The exit code, once the program has ended within the window timeout.
    std::optional<std::uint32_t> ExitCode();
    // Waits until the program has ended, looking at the screen meanwhile: true when none of
    // its top-level windows became visible, at any moment, before it ended. A program still
    // running after the timeout fails the test (it would wait for an answer).
    bool EndsWithoutAnyWindow(std::chrono::seconds timeout = WindowTimeout);

private:
    testsupport::TempFolder folder_;
    std::unique_ptr<platform::driver::TProgram> program_;  // ends before the folder goes
};

}  // namespace e2e
