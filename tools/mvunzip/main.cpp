// mvunzip: lists, tests and extracts ZIP archives with the Morvane extraction component.
// A thin shell: the options become the component's settings, its events become console
// lines, and its exceptions become exit code 2 with their message. Every path the tool
// prints is written with slashes (DisplayPath).
#include "Extraction.h"
#include "Listing.h"
#include "Options.h"
#include "ReportOutput.h"
#include "platform/Console.h"
#include "platform/Exceptions.h"
#include "platform/Ui.h"
#include "zip/UnZipTexts.h"
#include "zip/VCLUnZip.h"

#include <cstdio>

namespace {

// The component's own message boxes become console lines; the one about an unknown
// compression method is left out, as the entry's skip report names the entry and its method.
platform::MessageResult ConsoleMessageBox(const std::string& text, const std::string& caption,
                                          platform::MessageButtons buttons, platform::MessageKind) {
    if (text != unziptext::UnknownMethod) {
        const std::string line = caption + ": " + text + "\n";
        if (ReportOutput* worker = WorkerOutputOfThisThread())
            worker->Write(stderr, line);  // with the lines of the entry it concerns
        else
            std::fputs(line.c_str(), stderr);
    }
    return buttons == platform::MessageButtons::YesNo ? platform::mrNo : platform::mrOk;
}

int Run(const ToolOptions& options) {
    TVCLUnZip zip;
    zip.DoProcessMessages = false;
    // A lone file without an end record is a damaged archive more often than a part of a
    // set (a set is opened through its last part): rebuild its directory.
    zip.IncompleteZipMode = izAssumeBad;
    zip.SetZipName(options.archive);
    int result = options.mode == ToolMode::List ? ListArchive(zip, options) : ExtractArchive(zip, options);
    if (zip.RebuiltDirectory())
        std::fprintf(stderr, "mvunzip: %s: damaged directory, rebuilt from the local headers\n",
                     DisplayPath(options.archive).c_str());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    platform::InitConsole();
    ToolOptions options;
    std::string error;
    if (!ParseToolOptions(platform::ProgramArguments(argc, argv), options, error)) {
        std::fprintf(stderr, "mvunzip: %s\nTry 'mvunzip --help'.\n", error.c_str());
        return ExitUsage;
    }
    if (options.mode == ToolMode::Help) {
        std::fputs(ToolUsage, stdout);
        return ExitOk;
    }
    platform::SetMessageBoxHandler(ConsoleMessageBox);
    try {
        return Run(options);
    } catch (const Exception& e) {
        std::fflush(stdout);
        // The component's message may name paths its own way; the archive is named as the
        // tool names every path.
        std::fprintf(stderr, "mvunzip: %s: %s\n", DisplayPath(options.archive).c_str(), e.what());
        return ExitArchiveUnreadable;
    }
}
