// What mvpack tells its user while it works: on a terminal one progress line that rewrites
// itself (files, bytes, percent, speed); otherwise one plain line per entry and per part, as
// the zip tool prints them; nothing but warnings and errors with -q. Warnings and errors go
// to standard error.
#pragma once

#include "PayloadSpool.h"

#include <chrono>
#include <cstdint>
#include <string>

class PackReport {
public:
    explicit PackReport(bool quiet);

    void Start(int files, uint64_t bytes, int parts);
    // After each piece of a large file (entry null) and after each entry.
    void Progress(const TPayloadItem& item, const TSpooledEntry* entry, uint64_t bytesDone);
    void Line(const std::string& text);  // a plain line of the run (not with -q)
    void Warning(const std::string& text);
    void Error(const std::string& text);
    int WarningCount() const { return warnings_; }

private:
    void ShowProgress(uint64_t bytesDone, bool force);
    void EndProgressLine();

    bool quiet_;
    bool terminal_;
    int files_ = 0;
    uint64_t bytes_ = 0;
    int filesDone_ = 0;
    int warnings_ = 0;
    bool progressShown_ = false;
    std::chrono::steady_clock::time_point start_;
    std::chrono::steady_clock::time_point lastShown_;
};

// A byte count for people: 812 B, 12.3 KB, 4.5 MB, 1.2 GB.
std::string HumanBytes(uint64_t bytes);
