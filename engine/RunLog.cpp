// Collecting and writing a run log.
#include "engine/RunLog.h"

#include <array>
#include <ctime>

#include "platform/AnsiText.h"

namespace {

// The lines of a text, whichever of CR LF, CR or LF ends them; an empty text is one line.
std::vector<std::string_view> TextLines(std::string_view text) {
    // "a\r\n\r\nb" gives "a", "" and "b", since CR LF ends one line. An empty text gives one empty
    // line, because find returns npos at once.
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find_first_of("\r\n", start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        // A terminator at the very end adds no empty line: "a\n" is the single line "a".
        if (start == text.size()) return lines;
    }
}

}  // namespace

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // When the conversion fails, local stays zeroed and the stamp shows those zero fields.
    const std::tm* converted = std::localtime(&now);  // one thread writes the log
    if (converted) local = *converted;
    std::array<char, 32> stamp{};
    // The format gives 19 characters, so the 32-byte buffer always holds it with its terminator.
    std::strftime(stamp.data(), stamp.size(), "%Y-%m-%d %H:%M:%S", &local);
    return stamp.data();
}

TRunLog::TRunLog() = default;
TRunLog::~TRunLog() = default;

void TRunLog::Add(std::string_view text) { AddAt(LocalTimeStamp(), text); }

// The first line gets the time and two blanks; each later line gets RunLogContinuation instead.
// The lines are kept in memory and written to every attached file as one piece.
void TRunLog::AddAt(std::string_view time, std::string_view text) {
    const std::vector<std::string_view> lines = TextLines(text);
    std::string added;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines_.push_back(i == 0 ? std::string(time) + "  " + std::string(lines.front())
                                : RunLogContinuation + std::string(lines[i]));
        added += lines_.back() + RunLogLineEnd;
    }
    WriteToFiles(added);
}

void TRunLog::WriteToFiles(const std::string& lines) {
    if (files_.empty()) return;
    // The text is converted once for all files, and each file is flushed after every addition, so
    // a killed process loses at most the line being written.
    const std::string bytes = platform::Utf8ToAnsi(lines);
    for (const auto& attached : files_) {
        attached->file.Append(bytes);
        attached->file.Flush();
    }
}

// The new file first gets every line logged so far, so it matches the others. On a failure it is
// not attached and false is returned.
bool TRunLog::AttachFile(const std::string& path) {
    auto attached = std::make_unique<AttachedFile>();
    attached->path = path;
    if (!attached->file.Create(path)) return false;
    std::string text;
    for (const std::string& line : lines_) text += line + RunLogLineEnd;
    if (!attached->file.Append(platform::Utf8ToAnsi(text)) || !attached->file.Flush()) return false;
    files_.push_back(std::move(attached));
    return true;
}

void TRunLog::DetachFile(const std::string& path) {
    // Every attached file whose path matches exactly is dropped; letter case counts.
    std::erase_if(files_, [&](const std::unique_ptr<AttachedFile>& attached) { return attached->path == path; });
}

