// Building, merging and writing the uninstall log.
#include "engine/UninstallLog.h"

#include <exception>
#include <unordered_set>

#include "engine/RunFiles.h"
#include "platform/AnsiText.h"
#include "platform/Exceptions.h"
#include "platform/FileMoves.h"
#include "platform/FileStream.h"
#include "platform/Files.h"
#include "platform/LocaleText.h"
#include "profile/Placeholders.h"

namespace {

std::string LogText(const std::vector<std::string>& lines) {
    std::string text;
    // Every line, including the last, ends with LogLineEnd. The whole text is converted from UTF-8
    // to the ANSI code page in one step.
    for (const std::string& line : lines) text += line + LogLineEnd;
    return platform::Utf8ToAnsi(text);
}

// The texts of a header line: each one closed by the separator. Empty when the line does not
// end with the separator.
std::vector<std::string> HeaderTexts(std::string_view line) {
    std::vector<std::string> texts;
    // Only the first character of UninstallTextSeparator is used as the separator.
    const char separator = UninstallTextSeparator[0];
    // A line that does not end with the separator yields no texts, and ParseUninstallLog then
    // rejects it.
    if (line.empty() || line.back() != separator) return texts;
    std::size_t start = 0;
    // Because the line ends with the separator, find always succeeds inside the loop. Example:
    // "A||B|" gives "A", "" and "B".
    while (start < line.size()) {
        const std::size_t end = line.find(separator, start);
        texts.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return texts;
}

}  // namespace

std::string UninstallHeader(const TProductProfile& profile) {
    std::string header;
    // Every text, the last one included, is followed by the separator, which is the form
    // HeaderTexts requires.
    for (const std::string& text : profile.UninstallTexts) header += text + UninstallTextSeparator;
    return header;
}

std::vector<std::string> StartUninstallList(const TProductProfile& profile) {
    std::vector<std::string> list{UninstallHeader(profile)};
    // The header comes first, then the active extra entries with %InstallDir% expanded.
    for (const std::string& entry : profile.ExtraUninstallEntries.Active()) list.push_back(ExpandInstallDir(entry));
    return list;
}

std::string UninstallLogPath(const TProductProfile& profile) { return UninstallDir(profile) + "\\" + profile.LogName; }

std::vector<std::string> SplitLogLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR LF, a lone CR and a lone LF each end a line. Example: "a\r\n\r\nb" gives "a", "" and
        // "b", while a text that ends in a line end gives no empty last line.
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> MergeUninstallLines(std::vector<std::string> earlier,
                                             const std::vector<std::string>& uninstallList) {
    // An empty list leaves the earlier lines, header included, as they are.
    if (uninstallList.empty()) return earlier;
    // The new header replaces the old first line.
    if (!earlier.empty()) earlier.front() = uninstallList.front();
    std::unordered_set<std::string> present;
    // Lines are compared by their upper-cased text. Earlier lines keep their order and any
    // duplicates among them, and new paths are appended in list order. Example: earlier [H0,
    // C:\A\X.EXE] and list [H1, c:\a\x.exe, C:\A\Y.DLL] give [H1, C:\A\X.EXE, C:\A\Y.DLL].
    for (const std::string& line : earlier) present.insert(platform::UpperCaseText(line));
    for (std::size_t i = 1; i < uninstallList.size(); ++i)
        if (present.insert(platform::UpperCaseText(uninstallList[i])).second) earlier.push_back(uninstallList[i]);
    return earlier;
}

std::string UninstallLogBytes(const std::string& logPath, const std::vector<std::string>& uninstallList) {
    // Without an earlier log, the list is written as it stands.
    if (!platform::FileExists(logPath)) return LogText(uninstallList);
    std::vector<std::string> earlier = SplitLogLines(platform::AnsiToUtf8(ReadWholeFile(logPath)));
    return LogText(MergeUninstallLines(std::move(earlier), uninstallList));
}

void WriteUninstallLog(const std::string& logPath, const std::vector<std::string>& uninstallList) {
    const std::string bytes = UninstallLogBytes(logPath, uninstallList);
    // The file is overwritten in place, so its read-only mark is cleared first.
    ClearReadOnly(logPath);
    WriteWholeFile(logPath, bytes);
}

std::optional<TUninstallLog> ParseUninstallLog(std::string_view text) {
    std::vector<std::string> lines = SplitLogLines(text);
    // Blank lines are dropped before the header check, so leading blank lines do not hide the
    // header.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    if (lines.empty()) return std::nullopt;
    const std::vector<std::string> texts = HeaderTexts(lines.front());
    // A header with fewer than UninstallTextCount texts is rejected. Only the first four texts are
    // kept.
    if (texts.size() < UninstallTextCount) return std::nullopt;
    TUninstallLog log{texts[0], texts[1], texts[2], texts[3], {}};
    log.Paths.assign(lines.begin() + 1, lines.end());
    return log;
}

void RewriteUninstallLog(const std::string& logPath, const TUninstallLog& log) {
    // The header is rebuilt from the four kept texts, each followed by the separator, so any
    // further texts of the old header are lost.
    std::vector<std::string> lines{log.Title + UninstallTextSeparator + log.Question + UninstallTextSeparator +
                                   log.CompletionText + UninstallTextSeparator + log.NotRemovedHeading +
                                   UninstallTextSeparator};
    lines.insert(lines.end(), log.Paths.begin(), log.Paths.end());
    // The new log goes to logPath plus ".new" and is then moved over the old one, so a failed
    // write leaves the old log intact. A failed move deletes the ".new" file and throws.
    const std::string replacement = logPath + ".new";
    WriteWholeFile(replacement, LogText(lines));
    ClearReadOnly(logPath);
    if (!platform::MoveFileReplacing(replacement, logPath)) {
        platform::DeleteFile(replacement);
        throw EWriteError("The uninstall log \"" + logPath + "\" cannot be replaced.");
    }
}

bool DropFromUninstallLog(const std::string& logPath, const std::vector<std::string>& paths) {
    // A missing log has nothing to drop, and counts as success.
    if (!platform::FileExists(logPath)) return true;
    std::unordered_set<std::string> dropped;
    for (const std::string& path : paths) dropped.insert(platform::UpperCaseText(path));
    try {
        std::optional<TUninstallLog> log = ParseUninstallLog(platform::AnsiToUtf8(ReadWholeFile(logPath)));
        // An unparseable log is left untouched and reported as success.
        if (!log) return true;
        const std::size_t before = log->Paths.size();
        std::erase_if(log->Paths,
                      [&](const std::string& path) { return dropped.contains(platform::UpperCaseText(path)); });
        // When no path matched, the log is not rewritten.
        if (log->Paths.size() == before) return true;
        RewriteUninstallLog(logPath, *log);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}
