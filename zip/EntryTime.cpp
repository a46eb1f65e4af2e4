// Entry times from the extra field (see EntryTime.h).
#include "zip/EntryTime.h"

#include "platform/Files.h"
#include "zip/ExtraField.h"
#include "zip/ZipRecords.h"

using namespace zipformat;

namespace {

// NTFS times: 4 reserved bytes, then tagged attributes (tag, size); tag 1 holds the
// modification, access and creation times, 8 bytes each.
constexpr size_t NtfsReservedSize = 4;
constexpr uint16_t NtfsTimesTag = 1;
constexpr size_t NtfsTimesSize = 24;
constexpr uint64_t NtfsTicksPerSecond = 10000000;
constexpr int64_t NtfsSecondsBefore1970 = 11644473600;

// Extended timestamp: a flags byte (bit 0: the modification time follows), then the times
// present as signed 32-bit seconds since 1970.
constexpr uint8_t UtHasModificationTime = 0x01;
constexpr size_t UtModificationTimeEnd = 5;

// A zero modification time is a writer's "not recorded", not 1601.
std::optional<platform::UtcFileTime> NtfsModificationTime(std::string_view block) {
    // The walk starts after the reserved bytes. Each attribute has a 4-byte header: a 2-byte tag,
    // then a 2-byte size.
    size_t at = NtfsReservedSize;
    while (block.size() >= at + 4) {
        const auto* tag = reinterpret_cast<const uint8_t*>(block.data() + at);
        const size_t size = GetU16(tag + 2);
        at += 4;
        // An attribute whose size runs past the block ends the walk with nothing.
        if (size > block.size() - at) return std::nullopt;
        if (GetU16(tag) == NtfsTimesTag && size >= NtfsTimesSize) {
            // The modification time is the first of the three 8-byte times.
            const uint64_t ticks = GetU64(tag + 4);
            if (ticks == 0) return std::nullopt;
            // With ticks = 116444736000000015 this gives 11644473600 - 11644473600 = 0 seconds and
            // 15 * 100 = 1500 ns.
            return platform::UtcFileTime{
                static_cast<int64_t>(ticks / NtfsTicksPerSecond) - NtfsSecondsBefore1970,
                static_cast<uint32_t>(ticks % NtfsTicksPerSecond) * 100};
        }
        // Attributes with other tags, or too short, are stepped over by their stated size.
        at += size;
    }
    return std::nullopt;
}

std::optional<platform::UtcFileTime> UtModificationTime(std::string_view block) {
    const auto* data = reinterpret_cast<const uint8_t*>(block.data());
    // Five bytes cover the flags byte and one 4-byte time.
    if (block.size() < UtModificationTimeEnd || (data[0] & UtHasModificationTime) == 0) return std::nullopt;
    // The signed cast keeps times before 1970 negative: 0xFFFFFFFF gives -1.
    return platform::UtcFileTime{static_cast<int32_t>(GetU32(data + 1)), 0};
}

platform::LocalClock DosClock(uint32_t dos) {
    // The date fills the high 16 bits and the time the low 16. A time of 0x6021 gives hour 12,
    // minute 1 and second 1 * 2 = 2.
    const uint32_t date = dos >> 16;
    const uint32_t time = dos & 0xFFFF;
    return {static_cast<int>(1980 + (date >> 9)), static_cast<int>((date >> 5) & 0x0F),
            static_cast<int>(date & 0x1F),        static_cast<int>(time >> 11),
            static_cast<int>((time >> 5) & 0x3F), static_cast<int>((time & 0x1F) * 2)};
}

}  // namespace

std::optional<platform::UtcFileTime> StoredUtcTime(std::string_view extraField) {
    // An NTFS block without a usable modification time falls through to the extended timestamp.
    if (const std::optional<std::string_view> ntfs = FindExtraBlock(extraField, ExtraNtfsTimes))
        if (std::optional<platform::UtcFileTime> time = NtfsModificationTime(*ntfs)) return time;
    // Once a UT block is found its result is final, even when it holds no modification time.
    if (const std::optional<std::string_view> ut = FindExtraBlock(extraField, ExtraExtendedTimestamp))
        return UtModificationTime(*ut);
    return std::nullopt;
}

bool SetEntryTime(const std::string& path, const TZipHeaderInfo& entry, bool isFolder) {
    if (const std::optional<platform::UtcFileTime> utc = StoredUtcTime(entry.ExtraField))
        return platform::SetModificationTime(path, *utc);
    return isFolder ? platform::FolderSetDate(path, entry.FileDateTime)
                    : platform::FileSetDate(path, entry.FileDateTime);
}

bool SetEntryTime(TFileStream& file, const TZipHeaderInfo& entry) {
    if (const std::optional<platform::UtcFileTime> utc = StoredUtcTime(entry.ExtraField))
        return file.SetModificationTime(*utc);
    return file.SetDosModificationTime(entry.FileDateTime);
}

platform::LocalClock EntryLocalClock(const TZipHeaderInfo& entry) {
    if (const std::optional<platform::UtcFileTime> utc = StoredUtcTime(entry.ExtraField))
        if (std::optional<platform::LocalClock> local = platform::LocalClockOf(*utc)) return *local;
    return DosClock(entry.FileDateTime);
}
