// The uninstall log: a text file in UninstallDir that the external uninstaller reads. Line 1
// holds the uninstaller's four texts, each closed by "|"; every further line is one path to
// remove. The file is 8-bit text in the system's ANSI code page and every line ends with CR LF.
// A log left by an earlier installation is merged: it gets the new header and the new lines
// it does not hold yet, so it only grows. The uninstaller reads the log with the reader here,
// so writer and reader share one description of the format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/Profile.h"

inline constexpr const char* UninstallTextSeparator = "|";
inline constexpr const char* LogLineEnd = "\r\n";
// The header holds the uninstaller's four texts: title, question, completion text and the
// heading of the list of files that were not removed.
inline constexpr std::size_t UninstallTextCount = 4;

// The first line: UninstallTexts 0 to 3, each followed by the separator.
std::string UninstallHeader(const TProductProfile& profile);
// The list as the run starts it: the header, then the ExtraUninstallEntries with
// %InstallDir% expanded, in profile order.
std::vector<std::string> StartUninstallList(const TProductProfile& profile);
// UninstallDir\LogName.
std::string UninstallLogPath(const TProductProfile& profile);

// The lines of a text: a line ends at CR, at LF or at the pair CR LF.
std::vector<std::string> SplitLogLines(std::string_view text);
// An earlier log's lines with the new header put in place of its first line (when it has
// one) and the new lines from the second on appended unless already there, letter case aside.
std::vector<std::string> MergeUninstallLines(std::vector<std::string> earlier,
                                             const std::vector<std::string>& uninstallList);

// The log's new bytes: uninstallList, or its merge into the log that is there already.
// Raises the platform's stream errors when an existing log cannot be read.
std::string UninstallLogBytes(const std::string& logPath, const std::vector<std::string>& uninstallList);

// Writes uninstallList to the log, or merges it into the log that is already there (a
// read-only log is made writable first). Raises the platform's stream errors when the log
// cannot be read or written: the run then takes its failure path.
void WriteUninstallLog(const std::string& logPath, const std::vector<std::string>& uninstallList);

// Takes paths out of an existing log (letter case aside), as when the files they name went
// another way; a missing log, or one that holds none of them, stays as it is. False when a
// log that holds them cannot be rewritten.
bool DropFromUninstallLog(const std::string& logPath, const std::vector<std::string>& paths);

// The log as the uninstaller sees it: the header's texts and the listed paths, in order.
struct TUninstallLog {
    std::string Title;
    std::string Question;
    std::string CompletionText;
    std::string NotRemovedHeading;
    std::vector<std::string> Paths;
};
// Reads a log's text (UTF-8, already converted from the ANSI code page). Empty lines are
// skipped; the first line left must end with the separator and hold at least the four texts
// (further texts are ignored). Absent when the text is not an uninstall log.
std::optional<TUninstallLog> ParseUninstallLog(std::string_view text);
// Replaces the log by one of the header of log's texts and log's paths, as the uninstaller
// keeps what it could not remove. The new log is written beside the old one first, so a
// failure leaves the old log whole. Raises the platform's stream errors as the writer does.
void RewriteUninstallLog(const std::string& logPath, const TUninstallLog& log);
