// The console of a command-line tool: program arguments as UTF-8, whether a person sits at
// the terminal, and reading a line (hidden for passwords).
#pragma once

#include <string>
#include <vector>

namespace platform {

// Call first in main: makes the console speak UTF-8 where that is not the default.
void InitConsole();
// The program's arguments (without the program name), UTF-8.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// The command line after the program's name and the blanks that follow it, as the program
// was given it (UTF-8): on Windows the raw line, quotes, doubled blanks and backslashes as
// typed; elsewhere the arguments joined by one blank, those holding a blank (or empty) in
// double quotes.
std::string ProgramCommandLine(int argc, char** argv);
bool InputIsTerminal();
bool ErrorIsTerminal();
bool OutputIsTerminal();
// Shows the prompt on standard error and reads one line from standard input; false at the
// end of input. With hidden set, the typed characters are not echoed.
bool ReadConsoleLine(const std::string& prompt, bool hidden, std::string& line);

}  // namespace platform
