// The decoders' shared input and output: progress percentages, the compressed-byte source
// (end of data, premature end, spanned parts, decryption across refills and parts), the two
// bit readers, the stored copy, and the output path (chunking, size limit, short writes).
#include "DecodeHarness.h"
#include "DeflateWriter.h"

#include "tests/support/Crc32.h"
#include "zip/ZipExceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace decode_test;
using namespace testsupport;

// --- progress ------------------------------------------------------------------------------

struct PercentCase {
    int64_t done, total;
    int expected;
};

TEST(Percent, RoundsHalfToEvenWithinZeroToHundred) {
    const PercentCase cases[] = {
        {0, 0, 0},   {5, 0, 0},      {5, -3, 0},   {0, 10, 0},   {1, 200, 0},  {3, 200, 2},
        {5, 200, 2}, {7, 200, 4},    {1, 3, 33},   {2, 3, 67},   {10, 10, 100}, {20, 10, 100},
        {-4, 10, 0}, {3000000000000, 4000000000000, 75},         {4294967295, 4294967296, 100},
    };
    for (const PercentCase& c : cases)
        EXPECT_EQ(decode::Percent(c.done, c.total), c.expected) << c.done << " of " << c.total;
}

// --- input ---------------------------------------------------------------------------------

class CountingStream : public TMemoryStream {
public:
    using TMemoryStream::TMemoryStream;
    int32_t Read(void* buffer, int32_t count) override {
        ++reads;
        return TMemoryStream::Read(buffer, count);
    }
    int reads = 0;
};

TEST(DecoderInput, EntryWithoutDataEndsWithoutReading) {
    decode::DecodeState state;
    CountingStream input(std::vector<uint8_t>{1, 2, 3});
    TMemoryStream output;
    state.ResetForEntry(&input, &output, 0, 0, false);
    uint8_t b = 0x77;
    EXPECT_FALSE(state.NextInputByte(b));
    EXPECT_FALSE(state.NextInputByte(b));
    EXPECT_EQ(b, 0x77);
    EXPECT_EQ(input.reads, 0);
    EXPECT_EQ(state.BytesLeft, -2);
}

TEST(DecoderInput, ReadsPastTheEndAreCountedUntilTheOverrunGuard) {
    decode::DecodeState state;
    TMemoryStream input(std::vector<uint8_t>{0x81});
    TMemoryStream output;
    state.ResetForEntry(&input, &output, 1, 0, false);
    uint32_t buffer = 0, count = 0;
    state.EnsureBits(16, buffer, count);  // the byte, then one copy of it as filler
    EXPECT_EQ(buffer, 0x8181u);
    EXPECT_EQ(count, 16u);
    EXPECT_FALSE(state.OverranInput());
    uint8_t b;
    for (int i = 0; i < decode::DecodeState::InputOverrunLimit; ++i) state.NextInputByte(b);
    EXPECT_TRUE(state.OverranInput());
}

TEST(DecoderInput, TakeBitsReadsLeastSignificantFirstAndZerosPastTheEnd) {
    decode::DecodeState state;
    TMemoryStream input(std::vector<uint8_t>{0xA5, 0x3C});
    TMemoryStream output;
    state.ResetForEntry(&input, &output, 2, 0, false);
    EXPECT_EQ(state.TakeBits(4), 0x5u);
    EXPECT_EQ(state.TakeBits(8), 0xCAu);
    EXPECT_FALSE(state.InputEnded);
    EXPECT_EQ(state.TakeBits(8), 0x3u);  // four bits left, then nothing
    EXPECT_TRUE(state.InputEnded);
    EXPECT_EQ(state.BitCount, 0);
    EXPECT_EQ(state.TakeBits(13), 0u);
}

TEST(DecoderInput, ShortReadOfAnUnspannedArchiveIsAPrematureEnd) {
    std::vector<uint8_t> data(100, 0);
    for (Decoder decoder : {decode::DecodeStored, decode::DecodeDeflated}) {
        TestHost host;  // no further parts
        EntrySpec spec;
        spec.decoder = decoder;
        spec.data = data;
        spec.compressedSize = 101;
        spec.host = &host;
        try {
            RunDecoder(spec);
            FAIL() << "no exception";
        } catch (const EFatalUnzipError& e) {
            EXPECT_STREQ(e.what(), "Premature end of file reached");
        }
        spec.host = nullptr;
        EXPECT_THROW(RunDecoder(spec), EFatalUnzipError);
    }
}

// Spreads an entry's bytes over the parts of a spanned set: the first cut (or all of them,
// without cuts) in the first part, the rest in the parts that the host serves.
void LayOutParts(const std::vector<uint8_t>& bytes, const std::vector<size_t>& cuts, EntrySpec& spec,
                 TestHost& host) {
    size_t start = 0;
    for (size_t cut : cuts) {
        std::vector<uint8_t> part(bytes.begin() + start, bytes.begin() + start + cut);
        if (start == 0) spec.data = part; else host.AddPart(part);
        start += cut;
    }
    std::vector<uint8_t> rest(bytes.begin() + start, bytes.end());
    if (start == 0) spec.data = rest; else host.AddPart(rest);
}

// The data of an encrypted entry spread over parts of a spanned set, split at various
// points (also inside the encryption header): one continuous keystream.
TEST(DecoderInput, EncryptedDataContinuesOverParts) {
    std::vector<uint8_t> plain = TestBytes(40000, 11, true);
    BitWriter stream;
    StoredBlock(stream, false, std::vector<uint8_t>(plain.begin(), plain.begin() + 20000));
    StoredBlock(stream, true, std::vector<uint8_t>(plain.begin() + 20000, plain.end()));
    const struct {
        Decoder decoder;
        std::vector<uint8_t> data;
    } methods[] = {{decode::DecodeStored, plain}, {decode::DecodeDeflated, stream.Finish()}};
    const std::vector<std::vector<size_t>> layouts = {{5}, {12, 1}, {13, 16000}, {20000, 3, 1}};

    for (const auto& method : methods) {
        std::vector<uint8_t> encrypted = Encrypt("spanned", 0xC3, method.data);
        for (const std::vector<size_t>& cuts : layouts) {
            TestHost host;
            EntrySpec spec;
            spec.decoder = method.decoder;
            spec.compressedSize = static_cast<uint32_t>(encrypted.size());
            spec.password = "spanned";
            spec.host = &host;
            LayOutParts(encrypted, cuts, spec, host);
            DecodeOutcome outcome = RunDecoder(spec);
            EXPECT_EQ(outcome.checkByte, 0xC3);
            EXPECT_EQ(outcome.output, plain) << "first cut " << cuts[0];
            EXPECT_EQ(host.partsTaken, host.parts.size());
        }
    }
}

TEST(DecoderInput, OnlyTheRefillOfTheByteSourcePumpsMessages) {
    std::vector<uint8_t> plain = TestBytes(40000, 2, false);
    BitWriter stream;
    StoredBlock(stream, true, plain);
    const struct {
        Decoder decoder;
        std::vector<uint8_t> data;
        int refills;
    } cases[] = {{decode::DecodeStored, plain, 0}, {decode::DecodeDeflated, stream.Finish(), 3}};
    for (const auto& c : cases) {
        TestHost host;
        EntrySpec spec;
        spec.decoder = c.decoder;
        spec.data = c.data;
        spec.host = &host;
        EXPECT_EQ(RunDecoder(spec).output, plain);
        EXPECT_EQ(host.refills, c.refills);
    }
}

// Inflate reads ahead only inside the buffer it has: the bytes after the last block, in
// the next chunk of the archive, are never asked for. (A final fixed block of 15990 one-byte
// literal codes ends 8 bytes before the end of the first 16000-byte chunk.)
TEST(DecoderInput, BytesAfterTheLastBlockCauseNoRefill) {
    std::vector<uint8_t> plain(15990);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>('0' + i % 64);
    BitWriter stream;
    BlockWriter fixed = FixedBlock(stream, true);
    fixed.Literals(plain);
    fixed.End();
    std::vector<uint8_t> data = stream.Finish();
    ASSERT_EQ(data.size(), 15992u);
    data.resize(16100, 0xA5);
    TestHost host;
    EntrySpec spec;
    spec.data = data;
    spec.host = &host;
    EXPECT_EQ(RunDecoder(spec).output, plain);
    EXPECT_EQ(host.refills, 1);
}

// --- the encryption header -----------------------------------------------------------------

TEST(EncryptionHeader, RetryReadsTheSameHeaderWithTheSameSize) {
    std::vector<uint8_t> encrypted = Encrypt("right", 0x5E, TestBytes(100, 1, true));
    decode::DecodeState state;
    TMemoryStream input(encrypted);
    state.Input = &input;
    state.CompressedSize = static_cast<uint32_t>(encrypted.size());
    uint8_t wrong = decode::CheckEncryptionHeader(state, "wrong");
    EXPECT_EQ(state.CompressedSize, encrypted.size() - 12);
    input.Seek(-12, soCurrent);
    state.CompressedSize += 12;
    uint8_t right = decode::CheckEncryptionHeader(state, "right");
    EXPECT_EQ(right, 0x5E);
    EXPECT_NE(wrong, right);  // holds for these two passwords
    EXPECT_EQ(state.CompressedSize, encrypted.size() - 12);
    EXPECT_EQ(input.Position(), 12);
}

TEST(EncryptionHeader, ShortHeaderContinuesOnTheNextPartOrEndsPrematurely) {
    std::vector<uint8_t> encrypted = Encrypt("pw", 0x11, {});
    TestHost host;
    host.AddPart(std::vector<uint8_t>(encrypted.begin() + 5, encrypted.end()));
    for (TestHost* h : {&host, static_cast<TestHost*>(nullptr)}) {
        decode::DecodeState state;
        TMemoryStream input(std::vector<uint8_t>(encrypted.begin(), encrypted.begin() + 5));
        state.Host = h;
        state.Input = &input;
        state.CompressedSize = 12;
        if (h) {
            EXPECT_EQ(decode::CheckEncryptionHeader(state, "pw"), 0x11);
            EXPECT_EQ(state.Input, host.parts[0].get());
        } else {
            EXPECT_THROW(decode::CheckEncryptionHeader(state, "pw"), EFatalUnzipError);
        }
    }
}

// A damaged directory may state fewer compressed bytes than the header takes: the entry
// then has no data, instead of a size that wraps around and a stored copy of gigabytes.
TEST(EncryptionHeader, StatedSizeBelowTheHeaderLeavesNoData) {
    std::vector<uint8_t> encrypted = Encrypt("pw", 0x22, TestBytes(50, 4, true));
    EntrySpec spec;
    spec.decoder = decode::DecodeStored;
    spec.data = encrypted;
    spec.compressedSize = 5;
    spec.password = "pw";
    DecodeOutcome outcome = RunDecoder(spec);
    EXPECT_TRUE(outcome.output.empty());
    EXPECT_EQ(outcome.crc, 0u);
}

// --- decryption on a second core ----------------------------------------------------------

// An encrypted Deflate entry of several chunks, whole in one part and spread over parts at
// various points (inside a chunk, at a chunk's end, one byte into the next): decrypting
// ahead on a second core gives the same bytes, the same refills and output chunks, and the
// same parts taken at the same time as decrypting on one thread.
TEST(DecryptOnSecondCore, SameBytesEventsAndPartsAsOnOneThread) {
    std::vector<uint8_t> plain = TestBytes(90000, 21, false);
    BitWriter stream;
    for (size_t at = 0; at < plain.size(); at += 30000)
        StoredBlock(stream, at + 30000 >= plain.size(),
                    std::vector<uint8_t>(plain.begin() + at, plain.begin() + at + 30000));
    std::vector<uint8_t> encrypted = Encrypt("ahead", 0x7E, stream.Finish());
    const std::vector<std::vector<size_t>> layouts = {{}, {40000}, {16012}, {16013, 16000}, {50000, 1}};

    for (const std::vector<size_t>& cuts : layouts) {
        TestHost hosts[2];
        for (bool secondCore : {false, true}) {
            TestHost& host = hosts[secondCore];
            decode::DecodeState state;
            state.DecryptOnSecondCore = secondCore;
            EntrySpec spec;
            spec.compressedSize = static_cast<uint32_t>(encrypted.size());
            spec.password = "ahead";
            spec.host = &host;
            spec.state = &state;
            LayOutParts(encrypted, cuts, spec, host);
            DecodeOutcome outcome = RunDecoder(spec);
            EXPECT_EQ(outcome.output, plain) << "parts " << cuts.size() + 1 << ", second core " << secondCore;
            EXPECT_EQ(host.partsTaken, host.parts.size());
        }
        EXPECT_EQ(hosts[1].refills, hosts[0].refills);
        EXPECT_EQ(hosts[1].chunks, hosts[0].chunks);
        EXPECT_EQ(hosts[1].partAsked, hosts[0].partAsked);
    }
}

// An entry that ends while its next chunk is being decrypted (the size check stops it) and
// one that is damaged (its Deflate data stops early): the decoder state then serves the
// next encrypted entry with keys of its own, and it decodes in full.
TEST(DecryptOnSecondCore, AnEntryEndedEarlyLeavesNothingToTheNext) {
    std::vector<uint8_t> plain = TestBytes(60000, 22, false);
    BitWriter stream;
    StoredBlock(stream, true, plain);
    const std::vector<uint8_t> data = stream.Finish();
    std::vector<uint8_t> damaged = data;
    damaged[0] = 0x07;  // a final block of the reserved type 3
    decode::DecodeState state;
    state.DecryptOnSecondCore = true;

    EntrySpec cut;
    cut.data = Encrypt("first", 0x01, data);
    cut.password = "first";
    cut.uncompressedSize = 20000;
    cut.state = &state;
    EXPECT_TRUE(RunDecoder(cut).biggerThanUncompressed);

    EntrySpec broken;
    broken.data = Encrypt("second", 0x02, damaged);
    broken.password = "second";
    broken.state = &state;
    EXPECT_TRUE(RunDecoder(broken).output.empty());

    EntrySpec next;
    next.data = Encrypt("third", 0x03, data);
    next.password = "third";
    next.state = &state;
    DecodeOutcome outcome = RunDecoder(next);
    EXPECT_EQ(outcome.checkByte, 0x03);
    EXPECT_EQ(outcome.output, plain);
    EXPECT_EQ(outcome.crc, Crc32(plain));
}

// --- output --------------------------------------------------------------------------------

struct StoredCase {
    size_t size;
    std::vector<int32_t> chunks;
};

TEST(DecoderOutput, StoredEntriesAreWrittenInChunksOf16000) {
    const StoredCase cases[] = {
        {0, {}}, {1, {1}}, {16000, {16000}}, {16001, {16000, 1}}, {40000, {16000, 16000, 8000}}};
    for (const StoredCase& c : cases) {
        std::vector<uint8_t> data = TestBytes(c.size, 9, false);
        TestHost host;
        EntrySpec spec;
        spec.decoder = decode::DecodeStored;
        spec.data = data;
        spec.uncompressedSize = static_cast<uint32_t>(c.size);
        spec.host = &host;
        DecodeOutcome outcome = RunDecoder(spec);
        EXPECT_EQ(outcome.output, data);
        EXPECT_EQ(outcome.crc, Crc32(data));
        EXPECT_EQ(host.chunks, c.chunks) << c.size << " bytes";
        std::vector<int64_t> totals(c.chunks.size());
        std::partial_sum(c.chunks.begin(), c.chunks.end(), totals.begin());
        EXPECT_EQ(host.totals, totals);
    }
}

// One byte more than stated: the flush that would cross the limit raises; everything
// before it was written and is in the CRC, nothing after.
TEST(DecoderOutput, OutputBeyondTheStatedSizeStopsAtTheCrossingFlush) {
    std::vector<uint8_t> data = TestBytes(40000, 6, false);
    BitWriter stream;
    StoredBlock(stream, true, data);
    const struct {
        Decoder decoder;
        std::vector<uint8_t> compressed;
        uint32_t statedSize;
        size_t written;
    } cases[] = {{decode::DecodeStored, std::vector<uint8_t>(data.begin(), data.begin() + 16001), 16000, 16000},
                 {decode::DecodeDeflated, stream.Finish(), 39999, 32000}};
    for (const auto& c : cases) {
        EntrySpec spec;
        spec.decoder = c.decoder;
        spec.data = c.compressed;
        spec.uncompressedSize = c.statedSize;
        DecodeOutcome outcome = RunDecoder(spec);
        EXPECT_TRUE(outcome.biggerThanUncompressed);
        std::vector<uint8_t> expected(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(c.written));
        EXPECT_EQ(outcome.output, expected);
        EXPECT_EQ(outcome.crc, Crc32(expected));
    }
}

// A destination that takes fewer bytes than given (a full disk) fails the entry.
class FullDiskStream : public TMemoryStream {
public:
    explicit FullDiskStream(int32_t room) : room_(room) {}
    int32_t Write(const void* buffer, int32_t count) override {
        int32_t taken = std::min(count, room_);
        room_ -= taken;
        return TMemoryStream::Write(buffer, taken);
    }

private:
    int32_t room_;
};

TEST(DecoderOutput, ShortWriteRaisesAWriteError) {
    std::vector<uint8_t> data = TestBytes(20000, 8, true);
    BitWriter stream;
    StoredBlock(stream, true, data);
    for (int32_t room : {0, 100, 16000, 19999}) {
        for (Decoder decoder : {decode::DecodeStored, decode::DecodeDeflated}) {
            FullDiskStream disk(room);
            EntrySpec spec;
            spec.decoder = decoder;
            spec.data = decoder == decode::DecodeStored ? data : stream.Finish();
            spec.output = &disk;
            EXPECT_THROW(RunDecoder(spec), EWriteError) << "room " << room;
        }
    }
}

TEST(DecoderOutput, WindowCopiesFillThePendingChunkFirst) {
    decode::DecodeState state;
    TMemoryStream input, output;
    TestHost host;
    state.Host = &host;
    state.ResetForEntry(&input, &output, 0, 40000, false);
    std::vector<uint8_t> window = TestBytes(decode::WindowSize, 12, false);
    std::copy(window.begin(), window.end(), state.Window.get());
    for (int i = 0; i < 100; ++i) state.PutOutputByte(static_cast<uint8_t>(i));
    state.CopyWindowToOutput(0);
    EXPECT_TRUE(host.chunks.empty());
    state.CopyWindowToOutput(decode::WindowSize);
    state.FlushOutput();
    state.FlushOutput();
    EXPECT_EQ(host.chunks, (std::vector<int32_t>{16000, 16000, 868}));
    std::vector<uint8_t> expected;
    for (int i = 0; i < 100; ++i) expected.push_back(static_cast<uint8_t>(i));
    expected.insert(expected.end(), window.begin(), window.end());
    EXPECT_EQ(output.Data(), expected);
    EXPECT_EQ(~state.RunningCRC, Crc32(expected));
    EXPECT_EQ(state.BytesWritten, 32868);
}

}  // namespace
