// The rebuild of a damaged archive's directory from its local headers: from the first local
// signature on, one entry per local header, each followed to its end. An entry whose local
// header leaves its sizes to a data descriptor (flag bit 3) ends at the descriptor that gives
// its own compressed size; one whose data runs past the end of the file is cut short. Either
// entry that cannot be delimited is kept with its TDataProblem, so that the extraction reports
// it instead of writing what the local header's zero sizes describe, and the walk goes on at
// the next local signature.
#include "zip/VCLUnZip.h"

#include "platform/Ui.h"
#include "zip/ExtraField.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

using namespace zipformat;

namespace {

// The rebuild scan lets the user interface breathe after this many bytes.
constexpr int RebuildBreathInterval = 10240;
// The search for a data descriptor reads this many bytes at a time, and all searches of a
// rebuild together read the archive this many times over at most.
constexpr int32_t DescriptorSearchBlock = 65536;
constexpr int64_t DescriptorSearchPasses = 4;
// The most bytes a test at one position looks at: a descriptor with its signature and 8-byte
// sizes, or one without signature followed by the next record's signature.
constexpr int32_t DescriptorLookahead = Zip64DataDescriptorSize;

// The signatures that may follow an entry: the next local header, the central directory,
// the end records.
bool IsRecordSignature(uint32_t value) {
    return value == LocalSignature || value == CentralSignature || value == EndCentralSignature ||
           value == Zip64EndSignature;
}

struct DataDescriptor {
    int64_t end;  // the position after it
    uint32_t crc;
    uint64_t compressedSize;
    uint64_t uncompressedSize;
};

// Data of no bytes has no CRC and no size: a descriptor that says otherwise is none.
bool Plausible(const DataDescriptor& d) {
    return d.compressedSize > 0 || (d.crc == 0 && d.uncompressedSize == 0);
}

// The descriptor at p (bytes of at least DescriptorLookahead from there) of data that is
// distance bytes long, with 4-byte or 8-byte sizes, or nothing. Without its signature, a
// descriptor must be followed by the signature of a record.
std::optional<DataDescriptor> DescriptorAt(const uint8_t* p, int64_t position, uint64_t distance, bool wide) {
    const int sizeWidth = wide ? 8 : 4;
    auto size = [wide](const uint8_t* at) { return wide ? GetU64(at) : GetU32(at); };
    std::optional<DataDescriptor> found;
    if (GetU32(p) == DataDescriptorSignature && size(p + 8) == distance) {
        found = DataDescriptor{position + 8 + 2 * sizeWidth, GetU32(p + 4), distance, size(p + 8 + sizeWidth)};
    } else {
        const int length = 4 + 2 * sizeWidth;  // without the signature
        if (size(p + 4) == distance && IsRecordSignature(GetU32(p + length)))
            found = DataDescriptor{position + length, GetU32(p), distance, size(p + 4 + sizeWidth)};
    }
    if (found && !Plausible(*found)) return std::nullopt;
    return found;
}

// Looks for the data descriptor of data that starts at dataStart: the first one, from there
// on, whose compressed size is its own distance from dataStart. Whatever the data holds, only
// that descriptor tells where it ends. Its sizes are 8 bytes each after a local header with a
// ZIP64 field (zip64), 4 bytes otherwise; the other width is tried at each place too, after
// the expected one, for writers that do not keep to that. budget is what the rebuild may
// still read in such searches: a hostile archive of many entries without descriptor would
// otherwise have each search read to its end. breathe runs before every block.
std::optional<DataDescriptor> FindDataDescriptor(TStream& stream, int64_t dataStart, bool zip64, int64_t& budget,
                                                 const std::function<void()>& breathe) {
    // The block plus room for a test at its last position; past the file's end, zeros.
    std::vector<uint8_t> block(static_cast<size_t>(DescriptorSearchBlock + DescriptorLookahead));
    int64_t blockStart = dataStart;
    for (;;) {
        if (budget <= 0) return std::nullopt;
        breathe();
        std::fill(block.begin(), block.end(), uint8_t{0});
        stream.Seek(blockStart, soBeginning);
        const int32_t got = stream.Read(block.data(), static_cast<int32_t>(block.size()));
        budget -= got;
        const int32_t positions = std::min(got, DescriptorSearchBlock);
        for (int32_t k = 0; k < positions; ++k) {
            const int64_t position = blockStart + k;
            const auto distance = static_cast<uint64_t>(position - dataStart);
            // A descriptor cut by the end of the file is none: the zeros after it are padding.
            for (const bool wide : {zip64, !zip64}) {
                const auto found = DescriptorAt(block.data() + k, position, distance, wide);
                if (found && found->end <= blockStart + got) return found;
            }
        }
        if (got <= DescriptorSearchBlock) return std::nullopt;
        blockStart += DescriptorSearchBlock;
    }
}

}  // namespace

bool TVCLUnZip::ScanToLocalSignature(int64_t start) {
    static const uint8_t signature[4] = {'P', 'K', 3, 4};
    TStream& stream = *archiveStream_;
    stream.Seek(start, soBeginning);
    int matched = 0;
    int sinceBreath = 0;
    uint8_t byte = 0;
    while (stream.Read(&byte, 1) == 1) {
        if (byte == signature[matched]) {
            if (++matched == 4) return true;
            continue;
        }
        matched = byte == 'P' ? 1 : 0;
        if (byte != 'P' && ++sinceBreath == RebuildBreathInterval) {
            sinceBreath = 0;
            if (DoProcessMessages) platform::ProcessMessages();
        }
    }
    return false;
}

// Where the entry whose data starts at dataStart ends, with the sizes and CRC of its data
// descriptor taken over; nothing, with the entry's DataProblem set, when that cannot be told.
std::optional<int64_t> TVCLUnZip::EntryEnd(TZipHeaderInfo& item, int64_t dataStart, int64_t fileSize,
                                           int64_t& searchBudget) {
    TStream& stream = *archiveStream_;
    if (item.HasDataDescriptor()) {
        const bool zip64 = FindExtraBlock(item.ExtraField, ExtraZip64).has_value();
        const std::optional<DataDescriptor> descriptor = FindDataDescriptor(stream, dataStart, zip64, searchBudget, [this] {
            if (DoProcessMessages) platform::ProcessMessages();
        });
        if (!descriptor) {
            item.DataProblem = TDataProblem::SizesUnknown;
            return std::nullopt;
        }
        item.CRC32 = descriptor->crc;
        item.CompressedSize = descriptor->compressedSize;
        item.UncompressedSize = descriptor->uncompressedSize;
        return descriptor->end;
    }
    if (item.CompressedSize > static_cast<uint64_t>(fileSize - dataStart)) {
        item.DataProblem = TDataProblem::CutShort;
        return std::nullopt;
    }
    return dataStart + static_cast<int64_t>(item.CompressedSize);
}

bool TVCLUnZip::RebuildFromLocalHeaders() {
    rebuiltDirectory_ = true;
    DropDirectory();
    if (!ScanToLocalSignature(RebuildStart())) return false;
    TStream& stream = *archiveStream_;
    const int64_t fileSize = stream.Size();
    int64_t searchBudget = DescriptorSearchPasses * fileSize + DescriptorSearchBlock;
    stream.Seek(-4, soCurrent);
    entries_ = std::make_unique<TSortedZip>(dupError, true);
    sortedEntries_ = entries_.get();
    for (;;) {
        auto item = std::make_unique<TZipHeaderInfo>();
        if (!item->ReadLocalHeader(stream)) break;
        const int64_t dataStart = stream.Position();
        const std::optional<int64_t> end = EntryEnd(*item, dataStart, fileSize, searchBudget);
        entries_->AddOwned(item);
        if (end) {
            stream.Seek(*end, soBeginning);
        } else {
            // The data's end is not known: the next entry, if any, starts at the next signature.
            if (!ScanToLocalSignature(dataStart)) break;
            stream.Seek(-4, soCurrent);
        }
    }
    endCentral_.ThisDisk = 0;
    endCentral_.CentralOffset = static_cast<uint64_t>(stream.Position());
    endCentral_.TotalEntries = static_cast<uint64_t>(entries_->Count());
    currentDisk_ = 0;
    return true;
}
