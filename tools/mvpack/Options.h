// The command line of mvpack, in the manner of the zip and unzip tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TPackOptions {
    bool list = false;               // -l: list DIST_FOLDER's parts
    bool help = false;
    bool quiet = false;              // -q
    std::string payloadFolder;       // not with -l
    std::string distFolder;
    std::string setupName = "setup.exe";  // --name: the payload parts are named after it
    std::optional<uint64_t> maxPartSize;  // --max-part-size
    std::string setupFile;           // --setup: copied in as setupName
    std::string readmeFile;          // --readme: copied in as readme.txt
    std::string licenseFile;         // --license: copied in as license.txt
    std::string iniFile;             // --ini: copied in as the override file of setupName
};

// Parses the arguments (without the program name); on a usage error returns false with the
// reason in error.
bool ParsePackOptions(const std::vector<std::string>& args, TPackOptions& options, std::string& error);
// A size in bytes, or with the suffix K, M or G (binary multiples); nothing on a bad value.
std::optional<uint64_t> ParseSize(const std::string& text);
extern const char* const PackUsage;
