// The helpers of TestSupport.h.
#include "TestSupport.h"

#include "LittleEndianBytes.h"

#include "tests/support/Crc32.h"

#include <gtest/gtest.h>

namespace ziptest {

// --- message boxes -------------------------------------------------------------------------

namespace {

// The answer every recorded box gets; mrNone means no answer was set, and each box then gets the
// first button of its set.
platform::MessageResult messageAnswer = platform::mrNone;

// Picks the result of a box's first button: Yes for YesNo, Retry for RetryIgnore, and Ok for Ok,
// OkCancel or any value the switch does not list.
platform::MessageResult FirstButton(platform::MessageButtons buttons) {
    switch (buttons) {
        case platform::MessageButtons::YesNo: return platform::mrYes;
        case platform::MessageButtons::RetryIgnore: return platform::mrRetry;
        case platform::MessageButtons::Ok:
        case platform::MessageButtons::OkCancel: break;
    }
    return platform::mrOk;
}

// A Google Test environment, so the handler is installed once in SetUp, before the first test
// runs, and stays for the whole run.
class QuietMessageBoxes : public ::testing::Environment {
public:
    void SetUp() override {
        // Every box is recorded with its text and caption and answered at once; the message kind
        // is ignored.
        platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                          platform::MessageButtons buttons, platform::MessageKind) {
            ShownMessages().push_back({text, caption});
            // An answer set by AnswerMessageBoxesWith wins over the first button, e.g. mrNo
            // answers a YesNo box that would otherwise get mrYes.
            return messageAnswer != platform::mrNone ? messageAnswer : FirstButton(buttons);
        });
    }
};

// The registration runs during static initialization, and Google Test owns the environment from
// then on; the pointer is only kept so that the call is made.
[[maybe_unused]] ::testing::Environment* const quietMessageBoxes =
    ::testing::AddGlobalTestEnvironment(new QuietMessageBoxes);

}  // namespace

// A function-local static, so the list exists whenever the handler or a test first reaches it,
// whatever order static objects start in.
std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

void AnswerMessageBoxesWith(platform::MessageResult answer) { messageAnswer = answer; }

// Clears both the record and the answer, so one run's boxes and answer do not carry over into the
// next.
void ResetMessageBoxes() {
    ShownMessages().clear();
    messageAnswer = platform::mrNone;
}

// --- BuildStoredZip ------------------------------------------------------------------------

namespace {

using testzip::Put16;
using testzip::Put32;
using testzip::Put64;

// All-ones values written in place of sizes, offsets and counts whose real values are in the ZIP64
// records.
constexpr uint32_t Placeholder32 = 0xFFFFFFFF;
constexpr uint16_t Placeholder16 = 0xFFFF;

// A ZIP64 extra field (0x0001) with the given values.
std::string Zip64Extra(const std::vector<uint64_t>& values) {
    std::string extra;
    Put16(extra, 0x0001);
    // The data size is 8 bytes per value, e.g. 3 values give 24 and an extra field of 28 bytes
    // with its 4-byte header.
    Put16(extra, static_cast<uint32_t>(values.size() * 8));
    for (uint64_t value : values) Put64(extra, value);
    return extra;
}

// Appends the entry's local header, data and optional data descriptor to archive, and its central
// record to central; offset is where this local header starts, counted without any prefix.
void PutEntry(std::string& archive, std::string& central, const TinyEntry& e, uint64_t offset) {
    // The CRC is computed over the data unless the entry overrides it.
    const uint32_t crc = e.crc.value_or(testsupport::Crc32({e.data.begin(), e.data.end()}));
    const auto size = static_cast<uint32_t>(e.data.size());
    // Only the uncompressed size can be overridden; the compressed size is always the real data
    // length, since the data is stored as is.
    const uint32_t statedSize = e.statedSize.value_or(size);
    // Flag bit 3 is ORed into the given flags, so a descriptor entry keeps its other flags.
    const uint16_t flags = static_cast<uint16_t>(e.flags | (e.dataDescriptor ? 0x0008 : 0));
    const std::string localExtra =
        (e.zip64 ? Zip64Extra({e.dataDescriptor ? 0 : statedSize, e.dataDescriptor ? 0 : size}) : "") + e.extraField;
    Put32(archive, 0x04034b50);
    // Version needed to extract: 45 for ZIP64 entries, 10 for the others.
    Put16(archive, e.zip64 ? 45 : 10);
    Put16(archive, flags);
    Put16(archive, e.method);
    Put32(archive, e.dosDateTime);
    Put32(archive, e.dataDescriptor ? 0 : crc);
    Put32(archive, e.zip64 ? Placeholder32 : e.dataDescriptor ? 0 : size);
    Put32(archive, e.zip64 ? Placeholder32 : e.dataDescriptor ? 0 : statedSize);
    Put16(archive, static_cast<uint32_t>(e.name.size()));
    Put16(archive, static_cast<uint32_t>(localExtra.size()));
    archive += e.name;
    archive += localExtra;
    archive += e.data;
    // The descriptor repeats the CRC and both sizes after the data, 8 bytes each under ZIP64 and 4
    // otherwise, e.g. 16 bytes in all without ZIP64.
    if (e.dataDescriptor) {
        Put32(archive, 0x08074b50);
        Put32(archive, crc);
        if (e.zip64) {
            Put64(archive, size);
            Put64(archive, statedSize);
        } else {
            Put32(archive, size);
            Put32(archive, statedSize);
        }
    }

    // The central ZIP64 field always holds the real values and the local header's offset, even for
    // descriptor entries.
    const std::string centralExtra = (e.zip64 ? Zip64Extra({statedSize, size, offset}) : "") + e.extraField;
    Put32(central, 0x02014b50);
    Put16(central, e.versionMadeBy);
    Put16(central, e.zip64 ? 45 : 10);
    Put16(central, flags);
    Put16(central, e.method);
    Put32(central, e.dosDateTime);
    Put32(central, crc);
    Put32(central, e.zip64 ? Placeholder32 : size);
    Put32(central, e.zip64 ? Placeholder32 : statedSize);
    Put16(central, static_cast<uint32_t>(e.name.size()));
    Put16(central, static_cast<uint32_t>(centralExtra.size()));
    // The comment length, the disk number start and the internal attributes are all zero.
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, e.externalAttributes);
    // Without ZIP64 the offset is cut to 32 bits.
    Put32(central, e.zip64 ? Placeholder32 : static_cast<uint32_t>(offset));
    central += e.name;
    central += centralExtra;
}

// The ZIP64 end record, at offset, and its locator.
void PutZip64End(std::string& archive, uint64_t count, uint64_t centralSize, uint64_t centralOffset, uint64_t offset) {
    Put32(archive, 0x06064b50);
    Put64(archive, 44);  // the record's size after this field
    // Version made by and version needed, both 45.
    Put16(archive, 45);
    Put16(archive, 45);
    // The number of this disk and of the directory's disk, both 0.
    Put32(archive, 0);
    Put32(archive, 0);
    // The entries on this disk and in total are the same count.
    Put64(archive, count);
    Put64(archive, count);
    Put64(archive, centralSize);
    Put64(archive, centralOffset);
    // The locator follows the end record at once: its signature, the disk holding the ZIP64 end
    // record, that record's offset, then the total number of disks.
    Put32(archive, 0x07064b50);
    Put32(archive, 0);
    Put64(archive, offset);
    Put32(archive, 1);
}

}  // namespace

// The comment-only form: no prefix, no ZIP64 end record, and the real entry count.
std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const std::string& comment) {
    return BuildStoredZip(entries, ArchiveLayout{"", false, comment});
}

std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const ArchiveLayout& layout) {
    std::string archive;
    std::string central;
    // Each entry's offset is the archive's length before it is written, e.g. 0 for the first
    // entry.
    for (const TinyEntry& e : entries) PutEntry(archive, central, e, archive.size());
    const uint64_t centralOffset = archive.size();
    archive += central;
    // The real count is cut to 16 bits, e.g. 70000 becomes 4464; with a ZIP64 end the field holds
    // the placeholder instead.
    const uint16_t count = layout.statedCount.value_or(static_cast<uint16_t>(entries.size()));
    // The ZIP64 end record starts right after the directory, so its own offset is the archive's
    // length at this point.
    if (layout.zip64End) PutZip64End(archive, entries.size(), central.size(), centralOffset, archive.size());
    Put32(archive, 0x06054b50);
    // The disk numbers are 0, or placeholders when a ZIP64 end is written.
    Put16(archive, layout.zip64End ? Placeholder16 : 0);
    Put16(archive, layout.zip64End ? Placeholder16 : 0);
    Put16(archive, layout.zip64End ? Placeholder16 : count);
    Put16(archive, layout.zip64End ? Placeholder16 : count);
    Put32(archive, layout.zip64End ? Placeholder32 : static_cast<uint32_t>(central.size()));
    Put32(archive, layout.zip64End ? Placeholder32 : static_cast<uint32_t>(centralOffset));
    Put16(archive, static_cast<uint32_t>(layout.comment.size()));
    archive += layout.comment;
    // The prefix is added last, so every offset in the records is short by its length, and a
    // reader must find that shift itself.
    return layout.prefix + archive;
}

}  // namespace ziptest
