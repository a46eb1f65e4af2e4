// mvpack: makes the payload parts of a Morvane distribution from a payload folder, under the
// archive password and with the part count of this build's setup program, or lists them.
#include "Options.h"
#include "Pack.h"
#include "PackErrors.h"
#include "PackReport.h"
#include "platform/Console.h"
#include "platform/Interrupts.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform::InitConsole();
    TPackOptions options;
    std::string error;
    if (!ParsePackOptions(platform::ProgramArguments(argc, argv), options, error)) {
        std::fprintf(stderr, "mvpack: %s\nTry 'mvpack --help'.\n", error.c_str());
        return ExitBadInput;
    }
    if (options.help) {
        std::fputs(PackUsage, stdout);
        return ExitOk;
    }
    PackReport report(options.quiet);
    try {
        return options.list ? ListDistribution(options) : PackDistribution(options, report);
    } catch (const EInterrupted&) {  // the run has removed what it made
        report.Error("interrupted; " + options.distFolder + " is left as it was");
        platform::EndAsInterrupted();
    } catch (const EWriteFailed& e) {
        report.Error(e.what());
        return ExitWriteFailed;
    } catch (const std::exception& e) {
        report.Error(e.what());
        return ExitBadInput;
    }
}
