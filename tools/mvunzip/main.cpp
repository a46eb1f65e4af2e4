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
#include <string>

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

// What is wrong with the archive as a whole, though it was read: one line each. Returns
// whether there was anything.
bool ReportDamage(const TVCLUnZip& zip, const std::string& archive) {
    const std::string shown = DisplayPath(archive);
    const char* name = shown.c_str();
    const TEndCentral& end = zip.EndCentral();
    bool damaged = false;
    auto say = [&](const std::string& what) {
        std::fprintf(stderr, "mvunzip: %s: %s\n", name, what.c_str());
        damaged = true;
    };
    if (zip.RebuiltDirectory())
        say("damaged directory, rebuilt from the local headers: " + std::to_string(zip.Count()) +
            (zip.Count() == 1 ? " entry" : " entries") + " found");
    if (zip.PrefixLength() > 0)
        say(std::to_string(zip.PrefixLength()) + " bytes in front of the archive, its offsets taken that much later");
    else if (zip.DirectoryShift() != 0)
        say("the central directory is not where the end record says, but " + std::to_string(zip.DirectoryShift()) +
            " bytes from there");
    if (zip.EntryCountDiffers())
        say("the end record gives " + std::to_string(end.TotalEntries) + " entries, the central directory holds " +
            std::to_string(zip.Count()) + ": all of them are read");
    if (end.CommentTruncated) say("the archive comment is cut short by the end of the file");
    return damaged;
}

int Run(const ToolOptions& options) {
    TVCLUnZip zip;
    zip.DoProcessMessages = false;
    // A lone file without an end record is a damaged archive more often than a part of a
    // set (a set is opened through its last part): rebuild its directory.
    zip.IncompleteZipMode = izAssumeBad;
    zip.SetZipName(options.archive);
    zip.OpenZip();
    const bool damaged = ReportDamage(zip, options.archive);
    const int result = options.mode == ToolMode::List ? ListArchive(zip, options) : ExtractArchive(zip, options);
    return damaged && result == ExitOk ? ExitSomeFailed : result;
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
