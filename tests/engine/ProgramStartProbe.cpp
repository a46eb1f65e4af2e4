// A helper program of the start test: it asks the shell to start a file that does not exist
// beside it, so that the test can answer whatever message the shell shows meanwhile. Exits
// with 0 when RunProgram reports that nothing was started, 1 when it reports a start.
#include <string>

#include "platform/ProgramStart.h"
#include "platform/Shell.h"

int main() {
    const std::string self = platform::ProgramFilePath();
    const std::string missing = self.substr(0, self.rfind('\\')) + "\\no-such-program.exe";
    return platform::RunProgram(missing, "", "", platform::ProgramShowNormal) ? 1 : 0;
}
