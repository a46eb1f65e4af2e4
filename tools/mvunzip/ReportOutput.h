// Where mvunzip's lines about the entries go. A run on one worker prints them as they come;
// a run on several workers collects each entry's lines and prints whole entries in index
// order (OrderedOutput), so that the output is the same as on one worker.
#pragma once

#include <cstdio>
#include <string>

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // One piece of text for standard output or standard error (stream is stdout or stderr).
    virtual void Write(std::FILE* stream, const std::string& text) = 0;
    // The share of the run done, shown on the terminal over the previous one.
    virtual void Progress(int percent) = 0;
    // Removes the progress shown, before a line or at the end.
    virtual void EndProgress() = 0;
    // The entry being reported was written to path (extraction only).
    virtual void FileWritten(const std::string&) {}
};

// Straight to the console: the run on one worker.
class DirectOutput : public ReportOutput {
public:
    void Write(std::FILE* stream, const std::string& text) override;
    void Progress(int percent) override;
    void EndProgress() override;

private:
    bool progressShown_ = false;
};

// printf-style formatting into a string.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The output of the worker on the calling thread, or nullptr outside a worker; set while a
// worker runs, so that what the component shows in a message box joins its entry's lines.
ReportOutput* WorkerOutputOfThisThread();
void SetWorkerOutputOfThisThread(ReportOutput* output);
