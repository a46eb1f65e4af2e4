// Driving another program's windows from outside, for the end-to-end tests of the setup
// program: start it, find its windows by class and caption, read their texts and
// positions, click buttons, send keys and close requests, and answer its message boxes,
// all through window messages. Windows only.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::driver {

using Window = void*;

struct WindowBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;  // pixels; children relative to the parent's client area
};

// Under Wine on a screen without a window manager (the tests' virtual screen): lets Wine
// draw the frames of the programs started afterwards itself, instead of waiting for a
// window manager at every window shown or hidden. Does nothing on Windows.
void UseUnmanagedWindowsUnderWine();

// A started program; the process is ended when the object goes unless it has exited.
class TProgram {
public:
    // Starts program (a full path) in its own folder, with the arguments (one command-line
    // text, quoted as the program expects); throws std::runtime_error on failure.
    explicit TProgram(const std::string& program, const std::string& arguments = std::string());
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;
    ~TProgram();

    // The top-level window of the program with this class (and caption, when not empty),
    // visible or not; waits up to timeout for it to appear.
    std::optional<Window> WaitForWindow(const std::string& className, const std::string& caption,
                                        std::chrono::milliseconds timeout) const;
    // The program's visible top-level windows of a class (of any class when it is empty), now.
    std::vector<Window> VisibleWindows(const std::string& className) const;
    // The exit code, once the program has ended within timeout.
    std::optional<std::uint32_t> WaitForExit(std::chrono::milliseconds timeout) const;
    bool Running() const;

private:
    void* process_ = nullptr;
    std::uint32_t processId_ = 0;
};

// The children of window of a class (all, when className is empty), in creation order.
std::vector<Window> Children(Window window, const std::string& className = std::string());
// The first child of that class whose text is text.
std::optional<Window> ChildWithText(Window window, const std::string& className, const std::string& text);
std::string ClassName(Window window);
std::string Text(Window window);
bool Exists(Window window);
bool IsVisible(Window window);
bool IsEnabled(Window window);
// The window's owner, when it has one (a message box of a window belongs to it).
bool HasOwner(Window window);
// Whether the window is the one in front, which takes the user's input.
bool IsForeground(Window window);
WindowBounds Bounds(Window window);
// The parent window's client-area height, in pixels.
int ClientHeight(Window window);
// The position of a progress bar.
int ProgressBarPosition(Window bar);

// Presses a button as a mouse click does: its parent gets the click notification.
void ClickButton(Window button);
// A key as the keyboard gives it (key down, then up) to the window with the focus in the
// program of window, or to window itself when none has it.
void PressKey(Window window, std::uint16_t virtualKey);
// The close request of the title bar's close box.
void RequestClose(Window topLevel);
// Sets the text of an edit (as typing does).
void SetEditText(Window edit, const std::string& text);

// The text of a message box (its static text control).
std::string MessageBoxText(Window box);
// Presses the message box button with this result code (1 OK, 6 Yes, 7 No...).
void AnswerMessageBox(Window box, int buttonId);
inline constexpr int IdOk = 1;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

}  // namespace platform::driver
