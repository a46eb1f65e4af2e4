// The direct console output of mvunzip's run on one worker, and the text helpers shared
// with the ordered output of a run on several workers.
#include "ReportOutput.h"

#include <cstdarg>
#include <vector>

void DirectOutput::Write(std::FILE* stream, const std::string& text) {
    EndProgress();
    std::fputs(text.c_str(), stream);
}

void DirectOutput::Progress(int percent) {
    std::fprintf(stderr, "\r%3d%%", percent);
    progressShown_ = true;
}

void DirectOutput::EndProgress() {
    if (progressShown_) std::fprintf(stderr, "\r     \r");
    progressShown_ = false;
}

std::string FormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, again);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(again);
    return text;
}

namespace {
thread_local ReportOutput* workerOutput = nullptr;
}

ReportOutput* WorkerOutputOfThisThread() { return workerOutput; }
void SetWorkerOutputOfThisThread(ReportOutput* output) { workerOutput = output; }
