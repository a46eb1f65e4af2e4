// The rebuild of a damaged archive's directory from its local headers: from the first local
// signature on, one entry per local header, each followed to its end. An entry whose local
// header leaves its sizes to a data descriptor (flag bit 3) ends at the descriptor that gives
// its own compressed size; one whose data runs past the end of the file is cut short. Either
// entry that cannot be delimited is kept with its TDataProblem, so that the extraction reports
// it instead of writing what the local header's zero sizes describe, and the walk goes on at
// the next local signature.
//
// The rebuild reads the file once. Every record that matters begins with "PK", so the scans
// jump from one 'P' to the next (memchr) and look closer only there. A search for a data
// descriptor that reaches the end of the file without finding its own has seen every
// descriptor behind its start: it remembers them, and the searches of the entries after it
// are answered from that memory instead of reading the rest of the file again. Only when
// there are too many to remember (a hostile file) do later searches read for themselves,
// and then all of them together read the file a few times over at most.
#include "zip/VCLUnZip.h"

#include "platform/Ui.h"
#include "zip/ExtraField.h"
#include "zip/ZipRecords.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

using namespace zipformat;

namespace {

// The scans read this many bytes at a time, and let the user interface breathe before each.
constexpr int32_t ScanBlock = 65536;
// Around a signature the scans look at most this far back (a data descriptor without its
// signature, with 8-byte sizes, in front of the next record) and ahead (a descriptor with
// its signature and 8-byte sizes).
constexpr int32_t ScanLookbehind = Zip64DataDescriptorSize - 4;
constexpr int32_t ScanLookahead = Zip64DataDescriptorSize;
// Descriptors a search remembers for the searches after it; past that, the searches read the
// file themselves, all of them together this many times over at most.
constexpr size_t MaxRememberedDescriptors = 1 << 18;
constexpr int64_t DescriptorSearchPasses = 4;

// The signatures that may follow an entry: the next local header, the central directory,
// the end records.
bool IsRecordSignature(uint32_t value) {
    return value == LocalSignature || value == CentralSignature || value == EndCentralSignature ||
           value == Zip64EndSignature;
}

// Walks the file from a position on and shows each place where "PK" begins, with the bytes
// around it (zeros outside the file).
class SignatureScan {
public:
    SignatureScan(TStream& stream, int64_t fileSize, std::function<void()> breathe)
        : stream_(stream), fileSize_(fileSize), breathe_(std::move(breathe)),
          buffer_(static_cast<size_t>(ScanLookbehind + ScanBlock + ScanLookahead)) {}

    int64_t FileSize() const { return fileSize_; }
    // The last scan ended because its budget was used up, not at the end of the file.
    bool CutByBudget() const { return cutByBudget_; }

    // Calls visit(position, bytes) for every "PK" at from or later, in order, until visit
    // returns true; bytes points at the position, with ScanLookbehind bytes readable before it
    // and ScanLookahead after. Returns that position, or -1 when the file ended first.
    // budget, when given, is lowered by the bytes read; the scan ends (-1, and CutByBudget)
    // when it is used up.
    template <typename Visit>
    int64_t Scan(int64_t from, Visit visit, int64_t* budget = nullptr) {
        cutByBudget_ = false;
        for (int64_t blockStart = std::max<int64_t>(from, 0); blockStart < fileSize_; blockStart += ScanBlock) {
            if (budget && *budget <= 0) {
                cutByBudget_ = true;
                return -1;
            }
            const int32_t count = static_cast<int32_t>(std::min<int64_t>(ScanBlock, fileSize_ - blockStart));
            if (budget) *budget -= count;
            const uint8_t* block = ReadBlock(blockStart);
            for (int32_t k = 0; k < count;) {
                const void* found = std::memchr(block + k, 'P', static_cast<size_t>(count - k));
                if (!found) break;
                k = static_cast<int32_t>(static_cast<const uint8_t*>(found) - block);
                if (block[k + 1] == 'K' && visit(blockStart + k, block + k)) return blockStart + k;
                ++k;
            }
        }
        return -1;
    }

    // The first local signature at from or later, or -1.
    int64_t NextLocalSignature(int64_t from) {
        return Scan(from, [](int64_t, const uint8_t* bytes) { return GetU32(bytes) == LocalSignature; });
    }

private:
    // The block at blockStart with its surroundings; returns where blockStart's byte is.
    const uint8_t* ReadBlock(int64_t blockStart) {
        breathe_();
        std::fill(buffer_.begin(), buffer_.end(), uint8_t{0});
        const int64_t first = std::max<int64_t>(blockStart - ScanLookbehind, 0);
        const int64_t last = std::min<int64_t>(blockStart + ScanBlock + ScanLookahead, fileSize_);
        uint8_t* into = buffer_.data() + (first - (blockStart - ScanLookbehind));
        stream_.Seek(first, soBeginning);
        stream_.Read(into, static_cast<int32_t>(last - first));
        return buffer_.data() + ScanLookbehind;
    }

    TStream& stream_;
    int64_t fileSize_;
    std::function<void()> breathe_;
    std::vector<uint8_t> buffer_;
    bool cutByBudget_ = false;
};

struct DataDescriptor {
    int64_t end;  // the position after it
    uint32_t crc;
    uint64_t compressedSize;
    uint64_t uncompressedSize;
};

// One reading of the bytes at a "PK" as a data descriptor: with its signature there, or
// without it, right in front of the next record's signature there. dataStart is where the
// data it ends would begin: its compressed size back from its own position.
struct DescriptorCandidate {
    int64_t dataStart;
    int64_t position;
    bool wide;    // 8-byte sizes
    bool signed_;  // begins with the descriptor signature
    DataDescriptor descriptor;

    // Where two readings of one position fit the same data: the width that the local header
    // leads to expect first, and at each width the one with the signature first.
    int Rank(bool zip64) const { return (wide == zip64 ? 0 : 2) + (signed_ ? 0 : 1); }
};

// Data of no bytes has no CRC and no size: a descriptor that says otherwise is none.
bool Plausible(const DataDescriptor& d) {
    return d.compressedSize > 0 || (d.crc == 0 && d.uncompressedSize == 0);
}

// Every reading of the "PK" at position (bytes there) as a data descriptor that lies wholly
// in the file and could end data starting at from or later.
template <typename Take>
void DescriptorsAt(const uint8_t* bytes, int64_t position, int64_t fileSize, int64_t from, Take take) {
    const uint32_t signature = GetU32(bytes);
    const bool descriptorSignature = signature == DataDescriptorSignature;
    if (!descriptorSignature && !IsRecordSignature(signature)) return;
    for (const bool wide : {false, true}) {
        const int sizeWidth = wide ? 8 : 4;
        auto size = [wide](const uint8_t* at) { return wide ? GetU64(at) : GetU32(at); };
        const int64_t start = descriptorSignature ? position : position - (4 + 2 * sizeWidth);
        const uint8_t* fields = descriptorSignature ? bytes + 4 : bytes - (4 + 2 * sizeWidth);
        const int64_t end = descriptorSignature ? position + 4 + 4 + 2 * sizeWidth : position;
        const uint64_t compressed = size(fields + 4);
        if (start < 0 || end > fileSize || compressed > static_cast<uint64_t>(start - from)) continue;
        const DataDescriptor descriptor{end, GetU32(fields), compressed, size(fields + 4 + sizeWidth)};
        if (!Plausible(descriptor)) continue;
        take(DescriptorCandidate{start - static_cast<int64_t>(compressed), start, wide, descriptorSignature,
                                 descriptor});
    }
}

// Whether a is the better descriptor of its data than b: the first in the file, then by rank.
bool Before(const DescriptorCandidate& a, const DescriptorCandidate& b, bool zip64) {
    return a.position != b.position ? a.position < b.position : a.Rank(zip64) < b.Rank(zip64);
}

// Finds the data descriptors of the rebuild's entries, each the first one, from the data's
// start on, whose compressed size is its own distance from there. Whatever the data holds,
// only that descriptor tells where it ends.
class DescriptorSearch {
public:
    explicit DescriptorSearch(SignatureScan& scan)
        : scan_(scan), budget_(DescriptorSearchPasses * scan.FileSize() + ScanBlock) {}

    std::optional<DataDescriptor> Find(int64_t dataStart, bool zip64) {
        if (memoryFrom_ >= 0 && dataStart >= memoryFrom_) return Remembered(dataStart, zip64);
        return Search(dataStart, zip64);
    }

private:
    // Reads on from dataStart. A reading of position p shows at the latest at p plus
    // ScanLookbehind, so the search ends that far past the first descriptor of its own data.
    // Reaching the end of the file instead, it keeps what it saw for the searches after it.
    std::optional<DataDescriptor> Search(int64_t dataStart, bool zip64) {
        remembered_.clear();
        bool overflow = false;
        std::optional<DescriptorCandidate> own;
        const int64_t stopped = scan_.Scan(
            dataStart,
            [&](int64_t position, const uint8_t* bytes) {
                if (own && position > own->position + ScanLookbehind) return true;
                DescriptorsAt(bytes, position, scan_.FileSize(), dataStart, [&](const DescriptorCandidate& c) {
                    if (c.dataStart == dataStart && (!own || Before(c, *own, zip64))) own = c;
                    if (remembered_.size() < MaxRememberedDescriptors)
                        remembered_.push_back(c);
                    else
                        overflow = true;
                });
                return false;
            },
            &budget_);
        if (stopped < 0 && !scan_.CutByBudget() && !overflow) Remember(dataStart);
        if (own) return own->descriptor;
        return std::nullopt;
    }

    void Remember(int64_t from) {
        std::sort(remembered_.begin(), remembered_.end(), [](const DescriptorCandidate& a, const DescriptorCandidate& b) {
            return a.dataStart != b.dataStart ? a.dataStart < b.dataStart : a.position < b.position;
        });
        memoryFrom_ = from;
    }

    std::optional<DataDescriptor> Remembered(int64_t dataStart, bool zip64) const {
        auto it = std::lower_bound(remembered_.begin(), remembered_.end(), dataStart,
                                   [](const DescriptorCandidate& c, int64_t start) { return c.dataStart < start; });
        std::optional<DescriptorCandidate> best;
        for (; it != remembered_.end() && it->dataStart == dataStart; ++it)
            if (!best || Before(*it, *best, zip64)) best = *it;
        if (best) return best->descriptor;
        return std::nullopt;
    }

    SignatureScan& scan_;
    int64_t budget_;  // what the searches may still read
    std::vector<DescriptorCandidate> remembered_;
    int64_t memoryFrom_ = -1;  // remembered_ holds every descriptor of data from here on; -1: none
};

// Where the entry whose data starts at dataStart ends, with the sizes and CRC of its data
// descriptor taken over; nothing, with the entry's DataProblem set, when that cannot be told.
std::optional<int64_t> EntryEnd(TZipHeaderInfo& item, int64_t dataStart, int64_t fileSize, DescriptorSearch& search) {
    if (item.HasDataDescriptor()) {
        const bool zip64 = FindExtraBlock(item.ExtraField, ExtraZip64).has_value();
        const std::optional<DataDescriptor> descriptor = search.Find(dataStart, zip64);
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

}  // namespace

// The stream is left where the local entries end: the central records that may stand there
// complete the rebuilt entries (MergeCentralRecords).
bool TVCLUnZip::RebuildFromLocalHeaders() {
    rebuiltDirectory_ = true;
    DropDirectory();
    TStream& stream = *archiveStream_;
    const int64_t fileSize = stream.Size();
    SignatureScan scan(stream, fileSize, [this] {
        if (DoProcessMessages) platform::ProcessMessages();
    });
    int64_t at = scan.NextLocalSignature(RebuildStart());
    if (at < 0) return false;
    DescriptorSearch search(scan);
    entries_ = std::make_unique<TSortedZip>(dupError, true);
    sortedEntries_ = entries_.get();
    for (;;) {
        stream.Seek(at, soBeginning);
        auto item = std::make_unique<TZipHeaderInfo>();
        if (!item->ReadLocalHeader(stream)) break;
        const int64_t dataStart = stream.Position();
        const std::optional<int64_t> end = EntryEnd(*item, dataStart, fileSize, search);
        entries_->AddOwned(item);
        if (end) {
            at = *end;
            continue;
        }
        // The data's end is not known: the next entry, if any, starts at the next signature.
        at = scan.NextLocalSignature(dataStart);
        if (at < 0) {
            at = fileSize;
            break;
        }
    }
    stream.Seek(at, soBeginning);
    endCentral_.ThisDisk = 0;
    endCentral_.CentralOffset = static_cast<uint64_t>(at);
    endCentral_.TotalEntries = static_cast<uint64_t>(entries_->Count());
    currentDisk_ = 0;
    return true;
}
