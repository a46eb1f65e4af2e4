// The helpers of TestSupport.h.
#include "TestSupport.h"

#include "tests/support/Crc32.h"

#include <gtest/gtest.h>

namespace ziptest {

// --- message boxes -------------------------------------------------------------------------

namespace {

platform::MessageResult messageAnswer = platform::mrNone;

platform::MessageResult FirstButton(platform::MessageButtons buttons) {
    switch (buttons) {
        case platform::MessageButtons::YesNo: return platform::mrYes;
        case platform::MessageButtons::RetryIgnore: return platform::mrRetry;
        case platform::MessageButtons::Ok:
        case platform::MessageButtons::OkCancel: break;
    }
    return platform::mrOk;
}

class QuietMessageBoxes : public ::testing::Environment {
public:
    void SetUp() override {
        platform::SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                          platform::MessageButtons buttons, platform::MessageKind) {
            ShownMessages().push_back({text, caption});
            return messageAnswer != platform::mrNone ? messageAnswer : FirstButton(buttons);
        });
    }
};

[[maybe_unused]] ::testing::Environment* const quietMessageBoxes =
    ::testing::AddGlobalTestEnvironment(new QuietMessageBoxes);

}  // namespace

std::vector<ShownMessage>& ShownMessages() {
    static std::vector<ShownMessage> shown;
    return shown;
}

void AnswerMessageBoxesWith(platform::MessageResult answer) { messageAnswer = answer; }

void ResetMessageBoxes() {
    ShownMessages().clear();
    messageAnswer = platform::mrNone;
}

// --- BuildStoredZip ------------------------------------------------------------------------

namespace {

void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

}  // namespace

std::string BuildStoredZip(const std::vector<TinyEntry>& entries, const std::string& comment) {
    std::string archive;
    std::string central;
    for (const TinyEntry& e : entries) {
        const uint32_t offset = static_cast<uint32_t>(archive.size());
        const uint32_t crc = e.crc.value_or(testsupport::Crc32({e.data.begin(), e.data.end()}));
        const auto size = static_cast<uint32_t>(e.data.size());
        const uint32_t statedSize = e.statedSize.value_or(size);
        Put32(archive, 0x04034b50);
        Put16(archive, 10);
        Put16(archive, e.flags);
        Put16(archive, e.method);
        Put32(archive, e.dosDateTime);
        Put32(archive, crc);
        Put32(archive, size);
        Put32(archive, statedSize);
        Put16(archive, static_cast<uint32_t>(e.name.size()));
        Put16(archive, static_cast<uint32_t>(e.extraField.size()));
        archive += e.name;
        archive += e.extraField;
        archive += e.data;

        Put32(central, 0x02014b50);
        Put16(central, e.versionMadeBy);
        Put16(central, 10);
        Put16(central, e.flags);
        Put16(central, e.method);
        Put32(central, e.dosDateTime);
        Put32(central, crc);
        Put32(central, size);
        Put32(central, statedSize);
        Put16(central, static_cast<uint32_t>(e.name.size()));
        Put16(central, static_cast<uint32_t>(e.extraField.size()));
        Put16(central, 0);
        Put16(central, 0);
        Put16(central, 0);
        Put32(central, e.externalAttributes);
        Put32(central, offset);
        central += e.name;
        central += e.extraField;
    }
    const auto centralOffset = static_cast<uint32_t>(archive.size());
    archive += central;
    Put32(archive, 0x06054b50);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put16(archive, static_cast<uint32_t>(entries.size()));
    Put32(archive, static_cast<uint32_t>(central.size()));
    Put32(archive, centralOffset);
    Put16(archive, static_cast<uint32_t>(comment.size()));
    archive += comment;
    return archive;
}

std::string WithZip64EndRecord(const std::string& archive) {
    const size_t endRecord = archive.rfind(std::string("PK\x05\x06", 4));
    const auto zip64EndOffset = static_cast<uint32_t>(endRecord);
    std::string zip64;
    Put32(zip64, 0x06064b50);  // ZIP64 end of central directory record
    Put32(zip64, 44);          // its size after this 8-byte field
    Put32(zip64, 0);
    zip64.append(44, '\0');   // versions, disks, counts, size and offset: left 0, never read
    Put32(zip64, 0x07064b50);  // the locator: disk, offset of the record, disk count
    Put32(zip64, 0);
    Put32(zip64, zip64EndOffset);
    Put32(zip64, 0);
    Put32(zip64, 1);
    return archive.substr(0, endRecord) + zip64 + archive.substr(endRecord);
}

}  // namespace ziptest
