// Helpers of the ZIP tests: message boxes answered without being shown, and a builder of
// tiny stored archives for names and records no zip tool would write. The test files, the
// temporary folders and the paths of the test data come from the shared test support.
#pragma once

#include "platform/Ui.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestFiles.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ziptest {

// Message boxes are never shown in the tests: each is recorded and answered with the answer
// set here (by default the first button: OK, or Yes).
struct ShownMessage {
    std::string text;
    std::string caption;
};
std::vector<ShownMessage>& ShownMessages();
void AnswerMessageBoxesWith(platform::MessageResult answer);
void ResetMessageBoxes();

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
    uint16_t versionMadeBy = 20;  // the host system in the high byte: 0 MS-DOS
    std::optional<uint32_t> statedSize = std::nullopt;  // the uncompressed size written, when not the data's
    std::optional<uint32_t> crc = std::nullopt;         // the CRC-32 written, when not the data's
    std::string extraField = {};  // written as is in the local and the central header
    // Flag bit 3: zeros for CRC and sizes in the local header, a data descriptor with its
    // signature after the data.
    bool dataDescriptor = false;
    // Sizes and offset as ZIP64 placeholders, their values in 0x0001 extra fields (central
    // and local).
    bool zip64 = false;
};

// How the records of an archive are laid out around its entries.
struct ArchiveLayout {
    std::string prefix;      // bytes in front of the first local header (offsets do not count them)
    bool zip64End = false;   // a ZIP64 end record and locator; the end record's fields all placeholders
    std::string comment;
    std::optional<uint16_t> statedCount = std::nullopt;  // the end record's entry count, when not the real one
};

// A complete archive of stored entries with local headers, central directory and end record.
std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const std::string& comment = "");
std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const ArchiveLayout& layout);

}  // namespace ziptest
