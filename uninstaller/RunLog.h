// The log of a run for the administrator who started it without anyone at the screen: the
// messages the uninstaller would have shown (each with its caption) and its exit code, as
// plain text. The texts are the log's own (the installation's language) and the
// uninstaller's; the file is UTF-8 with a byte-order mark, which every Windows text viewer
// reads in every code page, with CR LF line ends.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* RunLogName = "remvalo.log";

class TRunLog {
public:
    // One message as its box would show it.
    void Add(const std::string& caption, const std::string& text);
    // The whole log, closed by the exit code.
    std::string Text(int exitCode) const;

private:
    std::string messages_;
};

// Writes the text to every path, each replaced; one that cannot be written is passed over:
// the outcome of a run never depends on its log.
void WriteRunLog(const std::string& text, const std::vector<std::string>& paths);
