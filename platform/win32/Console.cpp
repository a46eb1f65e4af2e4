// The console on Windows: arguments taken from the wide command line, output in UTF-8, and
// a password read with the console's echo switched off.
#include "platform/Console.h"

#include "platform/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>

namespace platform {

void InitConsole() {
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
}

std::vector<std::string> ProgramArguments(int, char**) {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return args;
    for (int i = 1; i < count; ++i) args.push_back(win32::WideToUtf8(wide[i]));
    LocalFree(wide);
    return args;
}

namespace {
bool IsConsole(DWORD which) {
    DWORD mode;
    return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}
}  // namespace

bool InputIsTerminal() { return IsConsole(STD_INPUT_HANDLE); }
bool ErrorIsTerminal() { return IsConsole(STD_ERROR_HANDLE); }
bool OutputIsTerminal() { return IsConsole(STD_OUTPUT_HANDLE); }

bool ReadConsoleLine(const std::string& prompt, bool hidden, std::string& line) {
    std::cerr << prompt << std::flush;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD savedMode = 0;
    bool echoOff = hidden && GetConsoleMode(input, &savedMode) &&
                   SetConsoleMode(input, savedMode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT));
    bool ok = static_cast<bool>(std::getline(std::cin, line));
    if (echoOff) {
        SetConsoleMode(input, savedMode);
        std::cerr << '\n';
    }
    if (ok && !line.empty() && line.back() == '\r') line.pop_back();
    return ok;
}

}  // namespace platform
