// Parsing of mvpack's command line. Options may come before, between or after the two
// folders; an option's value follows it as the next argument or after '='.
#include "Options.h"

#include <cctype>

const char* const PackUsage =
    "Usage: mvpack [options] PAYLOAD_FOLDER DIST_FOLDER\n"
    "       mvpack -l [--name NAME] DIST_FOLDER\n"
    "\n"
    "Packs every file and folder under PAYLOAD_FOLDER, in path order, into the payload parts\n"
    "that the setup program of this build reads (NAME with the extension .dat: setup.dat,\n"
    "setup.dat2, ...), encrypted under the build's archive password, and checks each part by\n"
    "reading it back before it replaces an existing one in DIST_FOLDER.\n"
    "\n"
    "Options:\n"
    "  --name NAME           the setup program's file name (default setup.exe)\n"
    "  --max-part-size SIZE  fail when a part would be larger (bytes, or with K, M or G)\n"
    "  --setup FILE          copy the setup program into DIST_FOLDER as NAME\n"
    "  --readme FILE         copy FILE into DIST_FOLDER as readme.txt\n"
    "  --license FILE        copy FILE into DIST_FOLDER as license.txt\n"
    "  --ini FILE            copy FILE into DIST_FOLDER as the setup program's override file\n"
    "                        (NAME with the extension .ini)\n"
    "  -l                    list what the parts in DIST_FOLDER hold\n"
    "  -q                    quiet: only warnings and errors\n"
    "  -h, --help            show this text\n"
    "\n"
    "Exit codes: 0 success, 1 success with warnings, 2 bad usage or input, 3 write failure.\n"
    "A failed or interrupted run (Ctrl-C) leaves DIST_FOLDER as it was; the next run removes\n"
    "what a killed run left there.\n";

namespace {

// Rejects empty names, '.', '..' and any name holding '\', '/' or ':', so that the value stays a
// single file name within the folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

// The options that take a value, and where the value goes.
std::string* ValueTarget(const std::string& option, TPackOptions& options) {
    if (option == "--name") return &options.setupName;
    if (option == "--setup") return &options.setupFile;
    if (option == "--readme") return &options.readmeFile;
    if (option == "--license") return &options.licenseFile;
    if (option == "--ini") return &options.iniFile;
    return nullptr;
}

}  // namespace

// Reads the leading decimal digits, then accepts nothing or one K, M or G in either case, as a
// shift by 10, 20 or 30 bits. For example "4M" gives 4 << 20 = 4194304, while "1.5G", "-1", "" and
// "4MB" give nothing.
std::optional<uint64_t> ParseSize(const std::string& text) {
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text[0]))) return std::nullopt;
    uint64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        // Stops before value * 10 + 9 could pass UINT64_MAX, so an overlong number gives nothing
        // instead of wrapping.
        if (value > (UINT64_MAX - 9) / 10) return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    const std::string suffix = text.substr(i);
    int shift = 0;
    if (suffix == "K" || suffix == "k") shift = 10;
    else if (suffix == "M" || suffix == "m") shift = 20;
    else if (suffix == "G" || suffix == "g") shift = 30;
    else if (!suffix.empty()) return std::nullopt;
    // Rejects a value whose high bits the shift would drop, for example any value above 2^34 - 1
    // with G.
    if (shift > 0 && value > (UINT64_MAX >> shift)) return std::nullopt;
    return value << shift;
}

// Arguments are taken left to right. -h or --help returns at once and ignores everything after it,
// even arguments that would be errors. A repeated option keeps its last value, and --max-part-size
// is parsed only after the loop, so only its last value is checked.
bool ParsePackOptions(const std::vector<std::string>& args, TPackOptions& options, std::string& error) {
    std::vector<std::string> folders;
    std::string maxPartSize;
    bool hasMaxPartSize = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "-h" || arg == "--help") { options.help = true; return true; }
        if (arg == "-l") { options.list = true; continue; }
        if (arg == "-q") { options.quiet = true; continue; }
        // A lone '-' or any argument that does not start with '-' counts as a folder.
        if (arg.size() < 2 || arg[0] != '-') { folders.push_back(arg); continue; }
        std::string value;
        bool hasValue = false;
        const std::size_t equals = arg.find('=');
        // Only long options split at the first '=', so "--name=a=b" gives the value "a=b", while
        // "-q=1" or "-x=5" falls through as an unknown option.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg = arg.substr(0, equals);
            hasValue = true;
        }
        std::string* target = ValueTarget(arg, options);
        if (target == nullptr && arg != "--max-part-size") { error = "unknown option " + arg; return false; }
        if (!hasValue) {
            if (i + 1 >= args.size()) { error = arg + " needs a value"; return false; }
            // The next argument is the value even when it starts with '-', so "--name -q" sets the
            // name to "-q".
            value = args[++i];
        }
        if (target != nullptr) {
            *target = value;
        } else {
            maxPartSize = value;
            hasMaxPartSize = true;
        }
    }
    if (hasMaxPartSize) {
        options.maxPartSize = ParseSize(maxPartSize);
        // Zero is refused as well as a size that cannot be parsed.
        if (!options.maxPartSize || *options.maxPartSize == 0) { error = "bad size for --max-part-size: " + maxPartSize; return false; }
    }
    // Checked with -l too, because the listing also names the parts after setupName.
    if (!IsPlainFileName(options.setupName)) { error = "--name takes a file name without a folder: " + options.setupName; return false; }
    // -l needs DIST_FOLDER alone; packing needs PAYLOAD_FOLDER and then DIST_FOLDER, in that order
    // among the arguments that are not options.
    const std::size_t wanted = options.list ? 1 : 2;
    if (folders.size() != wanted) {
        error = options.list ? "-l takes one folder, DIST_FOLDER" : "PAYLOAD_FOLDER and DIST_FOLDER are needed";
        return false;
    }
    if (options.list) {
        options.distFolder = folders[0];
    } else {
        options.payloadFolder = folders[0];
        options.distFolder = folders[1];
    }
    return true;
}
