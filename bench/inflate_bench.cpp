// Throughput of the decoders on a whole archive held in memory: every stored and deflated
// entry is decoded through the decoders' own input and output path into a sink that only
// counts, with the CRC-32 checked as extraction checks it. Reports the best of a few runs in
// MB/s of decoded output, so that the decoders can be compared with `unzip -tqq`, `7z t` and
// bsdtar on the same archive without the cost of a disk.
//
// When built with libdeflate (MORVANE_HAVE_LIBDEFLATE), a second row decodes the same deflated
// entries with that library, each into a buffer written once before timing (so that neither
// side pays for page faults), with its CRC-32 over the result, and prints the ratio of our
// processor time to its own: the fair peer for one Deflate stream.
//
// Usage: inflate_bench ARCHIVE.zip [RUNS]
#include "platform/Stream.h"
#include "zip/ZipExceptions.h"
#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#ifdef MORVANE_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

// The compressed bytes of one entry, read in place.
class SpanStream : public TStream {
public:
    SpanStream(const uint8_t* data, int64_t size) : data_(data), size_(size) {}
    int32_t Read(void* buffer, int32_t count) override {
        int32_t n = static_cast<int32_t>(std::min<int64_t>(std::max(count, 0), size_ - position_));
        std::memcpy(buffer, data_ + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, int origin) override {
        int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : size_;
        position_ = std::clamp<int64_t>(base + offset, 0, size_);
        return position_;
    }

private:
    const uint8_t* data_;
    int64_t size_;
    int64_t position_ = 0;
};

// Takes every byte and keeps none.
class NullSink : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void*, int32_t count) override {
        position_ += count;
        return count;
    }
    int64_t Seek(int64_t offset, int origin) override {
        position_ = (origin == soBeginning ? 0 : position_) + offset;
        return position_;
    }

private:
    int64_t position_ = 0;
};

struct Entry {
    uint16_t method;
    uint32_t crc, compressedSize, uncompressedSize;
    size_t dataOffset;
};

uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    if (at + 4 > b.size()) throw std::runtime_error("archive cut short");
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(Get32(b, at) & 0xFFFF); }

// The unencrypted stored and deflated entries, from the central directory.
std::vector<Entry> ReadEntries(const std::vector<uint8_t>& file) {
    size_t end = file.size() >= 22 ? file.size() - 22 : 0;
    while (end > 0 && Get32(file, end) != 0x06054B50) --end;
    if (Get32(file, end) != 0x06054B50) throw std::runtime_error("no end of central directory");
    std::vector<Entry> entries;
    size_t at = Get32(file, end + 16);
    for (uint16_t i = Get16(file, end + 10); i > 0; --i) {
        Entry e{Get16(file, at + 10), Get32(file, at + 16), Get32(file, at + 20), Get32(file, at + 24), 0};
        uint32_t local = Get32(file, at + 42);
        e.dataOffset = local + 30 + Get16(file, local + 26) + Get16(file, local + 28);
        bool encrypted = Get16(file, at + 8) & 1;
        if (!encrypted && (e.method == 0 || e.method == 8)) entries.push_back(e);
        at += 46 + Get16(file, at + 28) + Get16(file, at + 30) + Get16(file, at + 32);
    }
    return entries;
}

// Decodes every entry once; returns the bytes decoded and counts CRC failures.
uint64_t DecodeAll(decode::DecodeState& state, const std::vector<uint8_t>& file,
                   const std::vector<Entry>& entries, int& failures) {
    uint64_t total = 0;
    for (const Entry& e : entries) {
        SpanStream input(file.data() + e.dataOffset, e.compressedSize);
        NullSink sink;
        state.ResetForEntry(&input, &sink, e.compressedSize, e.uncompressedSize, false);
        try {
            (e.method == 8 ? decode::DecodeDeflated : decode::DecodeStored)(state);
        } catch (const EBiggerThanUncompressed&) {
        }
        failures += ~state.RunningCRC != e.crc;
        total += e.uncompressedSize;
    }
    return total;
}

// The best wall and processor seconds of the runs timed so far.
struct BestTime {
    double wall = 1e30;
    double cpu = 1e30;

    template <typename Work>
    void Time(Work work) {
        auto start = std::chrono::steady_clock::now();
        std::clock_t cpuStart = std::clock();
        work();
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        wall = std::min(wall, took.count());
        cpu = std::min(cpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
};

#ifdef MORVANE_HAVE_LIBDEFLATE
// The deflated entries decoded by libdeflate into memory, its CRC-32 included, each into a
// buffer written once before timing (its pages are in place, as our work area's are).
class LibdeflatePeer {
public:
    explicit LibdeflatePeer(const std::vector<Entry>& entries) : decompressor_(libdeflate_alloc_decompressor()) {
        uint32_t largest = 0;
        for (const Entry& e : entries)
            if (e.method == 8) {
                largest = std::max(largest, e.uncompressedSize);
                bytes_ += e.uncompressedSize;
            }
        out_.assign(largest + size_t{1}, 1);
    }
    ~LibdeflatePeer() { libdeflate_free_decompressor(decompressor_); }
    LibdeflatePeer(const LibdeflatePeer&) = delete;
    LibdeflatePeer& operator=(const LibdeflatePeer&) = delete;

    // False when an entry fails to decode or its CRC differs.
    bool DecodeAll(const std::vector<uint8_t>& file, const std::vector<Entry>& entries) {
        bool good = true;
        for (const Entry& e : entries) {
            if (e.method != 8) continue;
            size_t produced = 0;
            libdeflate_result r = libdeflate_deflate_decompress(decompressor_, file.data() + e.dataOffset,
                                                                e.compressedSize, out_.data(), out_.size(), &produced);
            good = good && r == LIBDEFLATE_SUCCESS && libdeflate_crc32(0, out_.data(), produced) == e.crc;
        }
        return good;
    }
    uint64_t Bytes() const { return bytes_; }

private:
    libdeflate_decompressor* decompressor_;
    std::vector<uint8_t> out_;
    uint64_t bytes_ = 0;
};
#endif

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: inflate_bench ARCHIVE.zip [RUNS]\n");
        return 2;
    }
    int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 2;
    }
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Entry> entries = ReadEntries(file);

    decode::DecodeState state;
#ifdef MORVANE_HAVE_LIBDEFLATE
    LibdeflatePeer peer(entries);
    BestTime theirs;
    bool peerGood = true;
#endif
    // Wall time and processor time: on a shared machine the second shows the work done. The
    // peer's runs alternate with ours, so that both meet the same load.
    BestTime ours;
    uint64_t bytes = 0;
    int failures = 0;
    for (int run = 0; run < runs; ++run) {
        ours.Time([&] { bytes = DecodeAll(state, file, entries, failures); });
#ifdef MORVANE_HAVE_LIBDEFLATE
        theirs.Time([&] { peerGood = peer.DecodeAll(file, entries) && peerGood; });
#endif
    }
    std::printf("%zu entries, %.1f MB decoded; best of %d runs: %.3f s wall (%.0f MB/s), "
                "%.3f s processor (%.0f MB/s); CRC failures: %d\n",
                entries.size(), bytes / 1e6, runs, ours.wall, bytes / 1e6 / ours.wall, ours.cpu,
                bytes / 1e6 / ours.cpu, failures);
#ifdef MORVANE_HAVE_LIBDEFLATE
    const double peerBytes = static_cast<double>(peer.Bytes());
    std::printf("libdeflate: %.1f MB of deflated entries; best of %d runs: %.3f s wall (%.0f MB/s), "
                "%.3f s processor (%.0f MB/s)%s\n",
                peerBytes / 1e6, runs, theirs.wall, peerBytes / 1e6 / theirs.wall, theirs.cpu,
                peerBytes / 1e6 / theirs.cpu, peerGood ? "" : "; DECODE FAILURES");
    std::printf("ratio ours/libdeflate (processor time): %.2f\n", ours.cpu / theirs.cpu);
#endif
    return failures == 0 ? 0 : 1;
}
