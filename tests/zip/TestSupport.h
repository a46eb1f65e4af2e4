// Helpers of the ZIP tests: where the shared test data and the built fixtures lie, a unique
// temporary folder per test, file reading and writing, an in-memory stream, and a builder of
// tiny stored archives for names and records no zip tool would write.
#pragma once

#include "platform/Stream.h"
#include "platform/Ui.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ziptest {

std::string TestData(const std::string& relative);  // under MORVANE_TESTDATA
std::string Fixture(const std::string& name);       // under MORVANE_FIXTURES
// A path of the component (backslashes) as the file system of the tests sees it.
std::filesystem::path Native(const std::string& path);
std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool IsFile(const std::string& path);
bool IsFolder(const std::string& path);

// Message boxes are never shown in the tests: each is recorded and answered with the answer
// set here (by default the first button: OK, or Yes).
struct ShownMessage {
    std::string text;
    std::string caption;
};
std::vector<ShownMessage>& ShownMessages();
void AnswerMessageBoxesWith(platform::MessageResult answer);
void ResetMessageBoxes();

// A fresh folder, removed with everything in it at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return path_; }
    std::string operator/(const std::string& relative) const { return path_ + "\\" + relative; }

private:
    std::string path_;
};

// Bytes in memory behind the stream interface.
class MemoryStream : public TStream {
public:
    explicit MemoryStream(std::string bytes) : bytes_(std::move(bytes)) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;

private:
    std::string bytes_;
    int64_t position_ = 0;
};

constexpr uint32_t DosTime(int year, int month, int day, int hour, int minute, int second) {
    return (static_cast<uint32_t>((year - 1980) << 9 | month << 5 | day) << 16) |
           static_cast<uint32_t>(hour << 11 | minute << 5 | second / 2);
}

struct TinyEntry {
    std::string name;  // stored as given (slashes or backslashes)
    std::string data;  // stored uncompressed
    uint32_t dosDateTime = DosTime(2020, 1, 2, 3, 4, 6);
    uint16_t flags = 0;
    uint32_t externalAttributes = 0x20;
    uint16_t method = 0;  // written as is; the data is stored in any case
};

// A complete archive of stored entries with local headers, central directory and end record.
std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const std::string& comment = "");

}  // namespace ziptest
