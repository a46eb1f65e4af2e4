// A file that a run writes as it goes and that must outlive the run when the run does not
// end normally: the installation's journal and the run logs. Each Append reaches the
// operating system at once, so a killed process leaves every byte written so far; Flush
// also waits until the system has the bytes on the disk (a power cut keeps them too).
// While a run holds the file, others may read it but neither write nor delete it, which
// is how a second program tells a live run's journal from a dead one's. Paths are UTF-8
// with backslashes; nothing here raises.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class TDurableFile {
public:
    TDurableFile();
    ~TDurableFile();
    TDurableFile(const TDurableFile&) = delete;
    TDurableFile& operator=(const TDurableFile&) = delete;

    // Creates the file, or empties one of that name; false when it cannot be had.
    bool Create(const std::string& path);
    bool IsOpen() const;
    // Writes bytes at the end; false when not all of them were written.
    bool Append(std::string_view bytes);
    // Waits until the system has written the file's bytes to the disk.
    bool Flush();
    void Close();

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

// True when another process holds the file as a TDurableFile holds it (a run still going
// on). A missing file is not in use. On systems without such sharing rules: never.
bool FileHeldByLiveRun(const std::string& path);

}  // namespace platform
