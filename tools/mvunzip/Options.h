// The command line of mvunzip, in the manner of the common unzip tool.
#pragma once

#include <string>
#include <vector>

enum class ToolMode { Extract, List, Test, Help };
enum class ExistingFiles { Ask, Replace, Keep };

struct ToolOptions {
    ToolMode mode = ToolMode::Extract;
    std::string archive;
    std::vector<std::string> patterns;  // entries to extract; none means all
    std::string destination;            // -d; empty: the current folder
    std::string password;               // -P
    bool hasPassword = false;
    ExistingFiles existing = ExistingFiles::Ask;  // -o Replace, -n Keep
    bool junkPaths = false;             // -j
    bool quiet = false;                 // -q
    int threads = 0;                    // --threads; 0: one worker per core
};

// Exit codes.
constexpr int ExitOk = 0;
constexpr int ExitSomeFailed = 1;
constexpr int ExitArchiveUnreadable = 2;
constexpr int ExitUsage = 3;

// Parses the arguments (without the program name); on a usage error returns false with the
// reason in error.
bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& options, std::string& error);
extern const char* const ToolUsage;
