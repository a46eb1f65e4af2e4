// The console on Windows: arguments taken from the wide command line (or that line itself,
// after the program's name), output in UTF-8, and a password read with the console's echo
// switched off.
#include "platform/Console.h"

#include "platform/win32/WideText.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <string_view>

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

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Where the program's name ends, as Windows reads it: inside the quotes it opens with, or up
// to the first blank. Backslashes are plain characters there.
std::size_t ProgramNameEnd(std::wstring_view line) {
    if (line.starts_with(L'"')) {
        const std::size_t close = line.find(L'"', 1);
        return close == std::wstring_view::npos ? line.size() : close + 1;
    }
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    return end;
}

}  // namespace

std::string ProgramCommandLine(int, char**) {
    const std::wstring_view line = GetCommandLineW();
    std::size_t start = ProgramNameEnd(line);
    while (start < line.size() && IsBlank(line[start])) ++start;
    return win32::WideToUtf8(line.substr(start));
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
