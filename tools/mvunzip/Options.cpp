// Command-line parsing of mvunzip: single-letter options, which may be grouped (-qo), the
// two that take a value (-d DIR, -P PASSWORD) as separate words, then the archive and the
// patterns. "--" ends the options.
#include "Options.h"

// Shown for --help and with usage errors; the option rules it states are the ones ParseToolOptions
// and CheckCombination enforce.
const char* const ToolUsage =
    "Usage: mvunzip -l ARCHIVE\n"
    "       mvunzip -t [-P PASSWORD] [-q] [--threads N] ARCHIVE [PATTERN...]\n"
    "       mvunzip [-d DIR] [-o|-n] [-j] [-P PASSWORD] [-q] [--threads N] ARCHIVE [PATTERN...]\n"
    "\n"
    "Lists, tests or extracts a ZIP archive (methods stored, shrunk, reduced, imploded and\n"
    "deflated; traditional encryption; ZIP64; multi-part sets named NAME.001, NAME.002, ...\n"
    "beside their last part).\n"
    "\n"
    "  -l           list the entries: size, compressed size, method, date and time, CRC-32,\n"
    "               stored path, and a total line\n"
    "  -t           decode every entry and check its CRC-32 without writing a file\n"
    "  -d DIR       extract into DIR (created when missing) instead of the current folder\n"
    "  -o           replace existing files without asking\n"
    "  -n           never replace existing files\n"
    "               (neither: ask on a terminal, keep the file otherwise)\n"
    "  -j           junk the stored folders: every file goes straight into DIR\n"
    "  -P PASSWORD  password of encrypted entries; a wrong one is asked for again on a terminal\n"
    "  -q           quiet: only errors are printed\n"
    "  --threads N  test or extract on N workers at once (default: one per core); the\n"
    "               output is the same as with --threads 1. A run that may ask a question\n"
    "               on the terminal uses one worker\n"
    "  --help       this text\n"
    "\n"
    "PATTERNs select entries by their stored path, without regard to letter case: * any run\n"
    "of characters (folder separators included), ? one character, <a-z> a set, <!a-z> its\n"
    "complement. Without a pattern every entry is taken.\n"
    "\n"
    "Files and folders get their stored times (the UTC time of the extra field when there is\n"
    "one) and, from Unix archives, their modes. A symbolic link is made, on Linux, when it\n"
    "leads to a place inside DIR, once every other entry is written; any other link is\n"
    "written as a plain file holding its target, with a line that says so.\n"
    "\n"
    "Exit codes: 0 every entry fine; 1 some entries failed or were skipped, or the archive\n"
    "is damaged but was read (a line on standard error says how); 2 the archive could not\n"
    "be read; 3 wrong usage.\n";

namespace {

// Takes the next word whole, even one starting with '-' (for "-P -x" the password is "-x"), and
// moves i onto it so the caller's loop goes on after the value.
bool TakeValue(const std::vector<std::string>& args, size_t& i, char option, std::string& value,
               std::string& error) {
    if (i + 1 >= args.size()) {
        error = std::string("option -") + option + " needs a value";
        return false;
    }
    value = args[++i];
    return true;
}

// One word of grouped single-letter options such as "-qo".
bool ParseOptionWord(const std::vector<std::string>& args, size_t& i, ToolOptions& options,
                     std::string& error) {
    const std::string& word = args[i];
    // Starts at 1 to skip the leading dash; the letters are handled left to right.
    for (size_t k = 1; k < word.size(); ++k) {
        char option = word[k];
        bool takesValue = option == 'd' || option == 'P';
        // An option with a value must be the group's last letter, as its value is the next word:
        // "-qd DIR" works, "-dq DIR" is an error.
        if (takesValue && k + 1 != word.size()) {
            error = std::string("option -") + option + " must end its group";
            return false;
        }
        switch (option) {
            // A later letter overrides an earlier one here ("-lt" leaves Test); CheckCombination
            // then rejects such pairs from the raw words.
            case 'l': options.mode = ToolMode::List; break;
            case 't': options.mode = ToolMode::Test; break;
            case 'o': options.existing = ExistingFiles::Replace; break;
            case 'n': options.existing = ExistingFiles::Keep; break;
            case 'j': options.junkPaths = true; break;
            case 'q': options.quiet = true; break;
            case 'd':
                if (!TakeValue(args, i, option, options.destination, error)) return false;
                break;
            case 'P':
                if (!TakeValue(args, i, option, options.password, error)) return false;
                // Kept apart from the value so that an empty password given as -P "" still counts
                // as given.
                options.hasPassword = true;
                break;
            default:
                error = std::string("unknown option -") + option;
                return false;
        }
    }
    return true;
}

// "--threads N" or "--threads=N", N from 1 to MaxThreads.
bool ParseThreads(const std::vector<std::string>& args, size_t& i, ToolOptions& options,
                  std::string& error) {
    constexpr int MaxThreads = 64;
    const std::string& word = args[i];
    std::string value;
    // The "=" form needs at least one character after the sign; otherwise the next word is the
    // value, as with "--threads N".
    if (word.size() > 10 && word.compare(0, 10, "--threads=") == 0) {
        value = word.substr(10);
    } else if (i + 1 < args.size()) {
        value = args[++i];
    } else {
        error = "option --threads needs a value";
        return false;
    }
    int threads = 0;
    // Any non-digit, or growth past MaxThreads, gives 0 and so the error below. This also keeps
    // the value from overflowing: for "6500", 6 and then 65 are read, and 65 stops the loop at the
    // third digit. An empty value or "0" also ends at 0.
    for (char c : value) {
        if (c < '0' || c > '9' || threads > MaxThreads) {
            threads = 0;
            break;
        }
        threads = threads * 10 + (c - '0');
    }
    if (threads < 1 || threads > MaxThreads) {
        error = "--threads takes a number from 1 to " + std::to_string(MaxThreads);
        return false;
    }
    options.threads = threads;
    return true;
}

// Counts letters in every word that starts with a single dash, so "-l -t", "-lt" and "-tl" all
// give 2 even though the parse kept only the last mode.
bool CheckCombination(const std::vector<std::string>& args, const ToolOptions& options,
                      std::string& error) {
    int listOrTest = 0, replaceOrKeep = 0;
    for (const std::string& word : args) {
        // Skips words shorter than two characters, "--" and long options, whose letters such as
        // the t in "--threads" are not short options.
        if (word.size() < 2 || word[0] != '-' || word[1] == '-') continue;  // "--", "--threads"
        for (char c : word.substr(1)) {
            listOrTest += c == 'l' || c == 't';
            replaceOrKeep += c == 'o' || c == 'n';
        }
    }
    // Only the first failing check is reported, in this order.
    if (listOrTest > 1) error = "-l and -t exclude each other";
    else if (replaceOrKeep > 1) error = "-o and -n exclude each other";
    else if (options.archive.empty()) error = "no archive given";
    else if (options.mode == ToolMode::List && !options.patterns.empty()) error = "-l takes no patterns";
    return error.empty();
}

}  // namespace

// Any "--help" or "-h" ends the parse at once with mode Help, even after "--" or after a bad
// option later on, and skips CheckCombination.
bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& options, std::string& error) {
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--help" || word == "-h") {
            options.mode = ToolMode::Help;
            return true;
        }
        // After "--" every word is the archive or a pattern, even one that starts with '-'.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            // Checked before the general "--" case, which would reject it as unknown.
            if (word == "--threads" || word.compare(0, 10, "--threads=") == 0) {
                if (!ParseThreads(args, i, options, error)) return false;
                continue;
            }
            if (word[1] == '-') {
                error = "unknown option " + word;
                return false;
            }
            if (!ParseOptionWord(args, i, options, error)) return false;
        } else if (options.archive.empty()) {
            options.archive = word;
        } else {
            options.patterns.push_back(word);
        }
    }
    // Combination rules run only after every word is read, as -l/-t and -o/-n pairs can sit in any
    // words.
    return CheckCombination(args, options, error);
}
