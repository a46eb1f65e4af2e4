// The run log: a plain-text file that tells an administrator what a program run with no one
// at the screen would have shown and how its questions were answered. Each entry starts
// with the local date and time; a text of several lines continues on indented lines. The
// file is 8-bit text in the system's ANSI code page with CR LF line ends, like the uninstall
// log, so that Notepad shows it in the user's language. setup.exe and the uninstaller
// both keep one.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DurableFile.h"

inline constexpr const char* RunLogLineEnd = "\r\n";
inline constexpr const char* RunLogContinuation = "    ";

// A log can be written as it goes: each file attached gets the entries so far and then every
// new line the moment it is added, on disk before Add returns, so that a run that is killed
// leaves its log up to that moment.
class TRunLog {
public:
    TRunLog();
    ~TRunLog();
    TRunLog(const TRunLog&) = delete;
    TRunLog& operator=(const TRunLog&) = delete;

    // One entry at the current local time.
    void Add(std::string_view text);
    // One entry with the time given as "yyyy-mm-dd hh:mm:ss".
    void AddAt(std::string_view time, std::string_view text);

    // The entries so far, UTF-8, one line a string, without line ends.
    const std::vector<std::string>& Lines() const { return lines_; }
    // Creates (or empties) the file at path, writes the entries so far and keeps writing
    // every new one; false when the file cannot be written.
    bool AttachFile(const std::string& path);
    // Stops writing to the file (which stays as it is) and closes it.
    void DetachFile(const std::string& path);

private:
    void WriteToFiles(const std::string& lines);

    struct AttachedFile {
        std::string path;
        platform::TDurableFile file;
    };
    std::vector<std::string> lines_;
    std::vector<std::unique_ptr<AttachedFile>> files_;
};

// The local time now as "yyyy-mm-dd hh:mm:ss".
std::string LocalTimeStamp();
