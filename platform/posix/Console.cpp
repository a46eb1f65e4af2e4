// The console on POSIX: arguments are UTF-8 already; the terminal's echo is switched off
// while a password is typed.
#include "platform/Console.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>

namespace platform {

void InitConsole() {}

// The program's own name in argv[0] is left out, so a run with no arguments gives an empty list.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

// Arguments are joined by single spaces, and one that is empty or holds a space or tab is wrapped
// in double quotes so it still reads as one item: the arguments a, "b c" and "" give a "b c" "".
std::string ProgramCommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        if (!line.empty()) line += ' ';
        line += quoted ? "\"" + argument + "\"" : argument;
    }
    return line;
}

bool InputIsTerminal() { return isatty(STDIN_FILENO) == 1; }
bool ErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }
bool OutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }

namespace {

// Switches the terminal's echo off for its lifetime.
class EchoOff {
public:
    EchoOff() {
        // When standard input has no terminal settings to read, nothing is changed and the
        // destructor restores nothing; TCSAFLUSH also discards input typed but not yet read.
        active_ = tcgetattr(STDIN_FILENO, &saved_) == 0;
        if (!active_) return;
        termios quiet = saved_;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    ~EchoOff() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }

private:
    termios saved_{};
    bool active_ = false;
};

}  // namespace

// The prompt goes to standard error, so it never mixes with redirected standard output.
bool ReadConsoleLine(const std::string& prompt, bool hidden, std::string& line) {
    std::cerr << prompt << std::flush;
    bool ok;
    // Piped input is read as it comes; echo is switched off only at a terminal, and the scope
    // brings it back before returning.
    if (hidden && InputIsTerminal()) {
        EchoOff echoOff;
        ok = static_cast<bool>(std::getline(std::cin, line));
        // The user's Enter was not echoed, so the line break is written here.
        std::cerr << '\n';
    } else {
        ok = static_cast<bool>(std::getline(std::cin, line));
    }
    // A carriage return left by CRLF line ends is dropped.
    if (ok && !line.empty() && line.back() == '\r') line.pop_back();
    return ok;
}

}  // namespace platform
