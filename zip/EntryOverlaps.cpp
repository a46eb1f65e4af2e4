// The check that no two entries share bytes, made before the first entry of a part is read.
// An archive whose entries overlap (local headers nested in each other's extra fields, all
// pointing at one compressed stream, or plain ranges that cross) decodes the same bytes many
// times over: a small file that unpacks to terabytes. Each entry's range runs from its local
// header through its data and the shortest data descriptor it may have; the ranges of one
// part are sorted by their start and walked once, and every entry whose range meets another's
// is marked TDataProblem::Overlaps, so that the run refuses it as a possible zip bomb.
#include "zip/VCLUnZip.h"

#include "zip/ZipRecords.h"

#include <algorithm>
#include <vector>

using namespace zipformat;

namespace {

struct ByteRange {
    uint64_t start;
    uint64_t end;  // one past the last byte
    TZipHeaderInfo* entry;
};

// Marks every entry whose range meets another's. Sorted by start, a range overlaps an earlier
// one exactly when it starts before the furthest end so far; the entry that reaches that far
// overlaps it too.
void MarkOverlaps(std::vector<ByteRange>& ranges) {
    std::sort(ranges.begin(), ranges.end(), [](const ByteRange& a, const ByteRange& b) {
        return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    uint64_t reach = 0;
    TZipHeaderInfo* reaching = nullptr;
    for (const ByteRange& range : ranges) {
        if (reaching && range.start < reach) {
            range.entry->DataProblem = TDataProblem::Overlaps;
            reaching->DataProblem = TDataProblem::Overlaps;
        }
        if (range.end > reach) {
            reach = range.end;
            reaching = range.entry;
        }
    }
}

}  // namespace

void TVCLUnZip::CheckPartForOverlaps(const TZipHeaderInfo& entry) {
    if (entry.DataProblem == TDataProblem::NoSuchPart) return;
    const uint32_t part = PartOf(entry);
    if (std::find(checkedParts_.begin(), checkedParts_.end(), part) != checkedParts_.end()) return;
    SwitchToPartOf(entry);
    std::vector<ByteRange> ranges;
    for (int i = 0; i < entries_->Count(); ++i) {
        TZipHeaderInfo& item = entries_->Item(i);
        if (item.DataProblem == TDataProblem::NoSuchPart || PartOf(item) != part) continue;
        ranges.push_back({item.LocalHeaderOffset, EntryRangeEnd(item), &item});
    }
    MarkOverlaps(ranges);
    checkedParts_.push_back(part);
}

uint32_t TVCLUnZip::PartOf(const TZipHeaderInfo& entry) const {
    return endCentral_.ThisDisk > 0 ? entry.DiskNumberStart : 0;
}

// The end of the entry's bytes on the open part: its local header with the name and extra
// field lengths that header gives (as the extraction reads it), the data, and for an entry
// with flag bit 3 the shortest data descriptor. A header that cannot be read counts its
// fixed part only; the extraction then finds the archive cut short. An entry whose data the
// rebuild could not delimit is refused anyway: its header alone counts, so that the sizes
// it does not really have cover none of the entries found after it.
uint64_t TVCLUnZip::EntryRangeEnd(const TZipHeaderInfo& entry) {
    uint64_t headerSize = LocalRecordSize;
    if (entry.LocalHeaderOffset <= static_cast<uint64_t>(INT64_MAX)) {
        TStream& archive = *archiveStream_;
        archive.Seek(static_cast<int64_t>(entry.LocalHeaderOffset), soBeginning);
        uint8_t header[LocalRecordSize];
        if (archive.Read(header, LocalRecordSize) == LocalRecordSize)
            headerSize += static_cast<uint64_t>(GetU16(header + LocalNameLength)) + GetU16(header + LocalExtraLength);
    }
    const uint64_t headerEnd = SaturatingAdd(entry.LocalHeaderOffset, headerSize);
    if (entry.DataProblem != TDataProblem::None) return headerEnd;
    const uint64_t descriptor = entry.HasDataDescriptor() ? ShortestDataDescriptor : 0;
    return SaturatingAdd(headerEnd, SaturatingAdd(entry.CompressedSize, descriptor));
}
