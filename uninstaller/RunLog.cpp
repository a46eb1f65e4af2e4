// Building and writing the run's log.
#include "uninstaller/RunLog.h"

#include <exception>

#include "platform/FileStream.h"

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr const char* Utf8ByteOrderMark = "\xEF\xBB\xBF";

// Line ends of a box's text (CR LF already, or a bare LF) as the file's own.
std::string WithLineEnds(const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
        lines += text[i];
    }
    return lines;
}

}  // namespace

void TRunLog::Add(const std::string& caption, const std::string& text) {
    messages_ += caption + LineEnd + WithLineEnds(text) + LineEnd + LineEnd;
}

std::string TRunLog::Text(int exitCode) const {
    return Utf8ByteOrderMark + messages_ + "Exit code: " + std::to_string(exitCode) + LineEnd;
}

void WriteRunLog(const std::string& text, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        try {
            WriteWholeFile(path, text);
        } catch (const std::exception&) {
            // The next path may still be written.
        }
    }
}
