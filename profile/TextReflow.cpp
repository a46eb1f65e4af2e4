// Paragraph re-flow for the text viewer.
#include "profile/TextReflow.h"

#include "profile/AsciiText.h"

namespace {

constexpr char EndOfFileMark = 26;
constexpr std::string_view CopyrightWord = "COPYRIGHT";

bool BeginsParagraph(std::string_view line) {
    // A truly empty line starts a paragraph, but a line of only blanks or controls does not, and
    // is joined like text.
    if (line.empty()) return true;
    const std::string_view trimmed = TrimBlanksAndControls(line);
    if (trimmed.empty()) return false;
    return trimmed.front() == '-' || trimmed.front() == '*' || StartsWithIgnoringAsciiCase(trimmed, CopyrightWord);
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view content) {
    const std::size_t endMark = content.find(EndOfFileMark);
    if (endMark != std::string_view::npos) content = content.substr(0, endMark);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos) end = content.size();
        else if (end > start && content[end - 1] == '\r') --end;
        lines.emplace_back(content.substr(start, end - start));
        start = next;
    }
    return lines;
}

std::vector<std::string> ReflowParagraphs(std::string_view content) {
    std::vector<std::string> shown;
    std::string pending;
    for (const std::string& line : SplitTextLines(content)) {
        if (BeginsParagraph(line)) {
            if (!pending.empty()) shown.push_back(pending);
            // The empty line is shown as an empty line, and pending becomes empty, so the next
            // line starts fresh.
            if (line.empty()) shown.emplace_back();
            // A starting line is kept untrimmed, so list indentation stays; only joined lines are
            // trimmed.
            pending = line;
        } else if (pending.empty()) {
            pending = line;
        } else {
            pending += ' ';
            pending += TrimBlanksAndControls(line);
        }
    }
    // For "a\nb\n\n- c" this gives "a b", "" and "- c".
    if (!pending.empty()) shown.push_back(pending);
    return shown;
}
