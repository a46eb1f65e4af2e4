// TS_BufferStream on an in-memory stream: the logical position in every mode, seeking from
// each origin, the switch between reading and writing, put-back, and the reporting of bytes
// that the inner stream refused.
#include "MeteredStream.h"

#include "platform/Exceptions.h"
#include "zip/BufferStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int32_t kBuffer = TS_BufferStream::DefaultBufferSize;

std::vector<uint8_t> ReadAll(TStream& stream, int32_t count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    bytes.resize(static_cast<size_t>(stream.Read(bytes.data(), count)));
    return bytes;
}

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    return {bytes.begin() + static_cast<std::ptrdiff_t>(from),
            bytes.begin() + static_cast<std::ptrdiff_t>(from + count)};
}

// ---- reading -------------------------------------------------------------------------------

// Whatever the sizes of the reads, the bytes and positions are those of the inner stream.
TEST(BufferStreamRead, DeliversTheInnerBytesInAnyChunking) {
    const std::vector<std::vector<int32_t>> chunkings = {
        {1, 1, 1, 5000, 16000, 3},                // small reads, then one across several buffers
        {16000, 16000, 16000},                    // the archive reader's chunks
        {kBuffer, kBuffer, 1, kBuffer - 1, 100},  // exactly buffer-sized
        {kBuffer - 1, 2, kBuffer * 3},            // a large read that starts mid-buffer
    };
    const std::vector<uint8_t> data = CountingBytes(50000, 7);
    for (const auto& chunks : chunkings) {
        MeteredStream inner(data);
        TS_BufferStream stream(inner);
        size_t at = 0;
        for (const int32_t chunk : chunks) {
            const std::vector<uint8_t> got = ReadAll(stream, chunk);
            const size_t expected = std::min<size_t>(static_cast<size_t>(chunk), data.size() - at);
            ASSERT_EQ(got, Slice(data, at, expected)) << "chunk of " << chunk << " at " << at;
            at += expected;
            ASSERT_EQ(stream.Position(), static_cast<int64_t>(at));
        }
    }
}

TEST(BufferStreamRead, StopsShortAtTheEndOfTheInnerStream) {
    MeteredStream inner(CountingBytes(10));
    TS_BufferStream stream(inner);
    EXPECT_EQ(ReadAll(stream, 6).size(), 6u);
    EXPECT_EQ(ReadAll(stream, 20000).size(), 4u);
    EXPECT_EQ(ReadAll(stream, 1).size(), 0u);
    EXPECT_EQ(stream.Position(), 10);
}

TEST(BufferStreamRead, PositionLeavesTheBufferAndTheInnerStreamAlone) {
    MeteredStream inner(CountingBytes(20000));
    TS_BufferStream stream(inner);
    ReadAll(stream, 10);
    EXPECT_EQ(stream.Position(), 10);  // the first time asks the inner stream where it is
    const int callsAfterRead = inner.calls;
    EXPECT_EQ(stream.Position(), 10);
    EXPECT_EQ(stream.Seek(10, soBeginning), 10);
    EXPECT_EQ(inner.calls, callsAfterRead);
    EXPECT_EQ(ReadAll(stream, 2), Slice(inner.Bytes(), 10, 2));
    EXPECT_EQ(inner.calls, callsAfterRead);  // still served from the read-ahead
}

// ---- put-back ------------------------------------------------------------------------------

TEST(BufferStreamPutBack, TheNextReadReturnsThePutBackByte) {
    MeteredStream inner(CountingBytes(100));
    TS_BufferStream stream(inner);
    ReadAll(stream, 5);
    stream.PutBack(0xAB);
    EXPECT_EQ(stream.Position(), 4);
    EXPECT_EQ(ReadAll(stream, 2), (std::vector<uint8_t>{0xAB, 5}));
}

TEST(BufferStreamPutBack, OverflowsAtTheStartOfTheBuffer) {
    MeteredStream inner(CountingBytes(3 * kBuffer));
    TS_BufferStream fresh(inner);
    EXPECT_THROW(fresh.PutBack(1), EStreamError);

    TS_BufferStream afterRefill(inner);
    afterRefill.SetPosition(0);
    ReadAll(afterRefill, kBuffer);  // the buffer is used up exactly
    ReadAll(afterRefill, 1);        // a refill, then one byte
    afterRefill.PutBack(9);
    try {
        afterRefill.PutBack(9);  // the cursor is at the very start of the refilled buffer
        FAIL() << "no exception";
    } catch (const EStreamError& error) {
        EXPECT_EQ(error.Message(), "Putback overflow");
    }
}

// ---- seeking -------------------------------------------------------------------------------

TEST(BufferStreamSeek, FromTheEndIgnoresTheSignOfTheOffset) {
    for (const int64_t offset : {-22, 22}) {
        MeteredStream inner(CountingBytes(100));
        TS_BufferStream stream(inner);
        EXPECT_EQ(stream.Seek(offset, soEnd), 78) << offset;
        EXPECT_EQ(ReadAll(stream, 1), std::vector<uint8_t>{78}) << offset;
    }
}

TEST(BufferStreamSeek, FromTheEndCountsPendingWritesBeyondTheInnerEnd) {
    MeteredStream inner(CountingBytes(10));
    TS_BufferStream stream(inner);
    stream.SetPosition(10);
    const std::vector<uint8_t> tail = CountingBytes(30, 100);
    stream.Write(tail.data(), 30);
    EXPECT_EQ(stream.Size(), 40);
    EXPECT_EQ(stream.Seek(5, soEnd), 35);
    EXPECT_EQ(ReadAll(stream, 5), Slice(tail, 25, 5));
}

TEST(BufferStreamSeek, CurrentPositionWithPendingWritesWritesNothing) {
    MeteredStream inner(CountingBytes(50));
    TS_BufferStream stream(inner);
    stream.SetPosition(20);
    const std::vector<uint8_t> bytes = CountingBytes(7, 200);
    stream.Write(bytes.data(), 7);
    const int callsBefore = inner.calls;
    EXPECT_EQ(stream.Seek(0, soCurrent), 27);
    EXPECT_EQ(inner.calls, callsBefore);
    EXPECT_EQ(inner.Bytes()[20], 20);  // still pending
}

TEST(BufferStreamSeek, AnUnknownOriginIsAPlainException) {
    MeteredStream inner(CountingBytes(10));
    TS_BufferStream stream(inner);
    try {
        stream.Seek(0, 3);
        FAIL() << "no exception";
    } catch (const EStreamError&) {
        FAIL() << "a stream error instead of the base exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Invalid seek origin (3)");
    }
}

TEST(BufferStreamSeek, ReadingAfterAMovingSeekStartsAfresh) {
    MeteredStream inner(CountingBytes(300));
    TS_BufferStream stream(inner);
    ReadAll(stream, 10);
    EXPECT_EQ(stream.Seek(-5, soCurrent), 5);
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 5, 3));
    EXPECT_EQ(stream.Seek(250, soBeginning), 250);
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 250, 3));
}

TEST(BufferStreamSeek, ATargetInTheReadAheadIsServedFromTheBuffer) {
    MeteredStream inner(CountingBytes(3 * kBuffer));
    TS_BufferStream stream(inner);
    ReadAll(stream, 100);
    EXPECT_EQ(stream.Position(), 100);  // the first time asks the inner stream where it is
    const int callsAfterRead = inner.calls;
    EXPECT_EQ(stream.Seek(5000, soBeginning), 5000);  // ahead, still in the buffer
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 5000, 3));
    EXPECT_EQ(stream.Seek(-4003, soCurrent), 1000);  // back, still in the buffer
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 1000, 3));
    EXPECT_EQ(stream.Seek(kBuffer, soBeginning), kBuffer);  // just past it: the next read refills
    EXPECT_EQ(inner.calls, callsAfterRead);
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), kBuffer, 3));
    EXPECT_EQ(stream.Seek(10, soBeginning), 10);  // before the refilled buffer: the inner stream
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 10, 3));
    EXPECT_EQ(stream.Position(), 13);
}

// A put-back changes the buffer: a later seek reads the inner bytes again. After a seek, a
// put-back reaches no further back than the target, as if the buffer had been dropped.
TEST(BufferStreamSeek, PutBackAndSeekingWithinTheReadAhead) {
    MeteredStream inner(CountingBytes(1000));
    TS_BufferStream stream(inner);
    ReadAll(stream, 5);
    stream.PutBack(0xAB);
    EXPECT_EQ(stream.Seek(2, soBeginning), 2);
    EXPECT_EQ(ReadAll(stream, 3), Slice(inner.Bytes(), 2, 3));

    EXPECT_EQ(stream.Seek(500, soBeginning), 500);
    EXPECT_THROW(stream.PutBack(1), EStreamError);
    ReadAll(stream, 2);
    stream.PutBack(1);
    stream.PutBack(2);
    EXPECT_THROW(stream.PutBack(3), EStreamError);
    EXPECT_EQ(ReadAll(stream, 3), (std::vector<uint8_t>{2, 1, 502 % 256}));
}

// ---- writing and switching -----------------------------------------------------------------

TEST(BufferStreamWrite, BytesReachTheInnerStreamInOrderOnDestruction) {
    MeteredStream inner;
    const std::vector<uint8_t> data = CountingBytes(3 * kBuffer + 123, 1);
    {
        TS_BufferStream stream(inner);
        const std::vector<int32_t> pieces = {1, 100, kBuffer, 5, 2 * kBuffer, 17};
        size_t at = 0;
        for (const int32_t piece : pieces) {
            ASSERT_EQ(stream.Write(data.data() + at, piece), piece);
            at += static_cast<size_t>(piece);
            ASSERT_EQ(stream.Position(), static_cast<int64_t>(at));
        }
    }
    EXPECT_EQ(inner.Bytes(), data);
}

TEST(BufferStreamWrite, AReadAfterAWriteSeesTheWrittenBytesThenTheInnerData) {
    MeteredStream inner(CountingBytes(100));
    TS_BufferStream stream(inner);
    const std::vector<uint8_t> written = {0xF0, 0xF1, 0xF2};
    stream.Write(written.data(), 3);
    EXPECT_EQ(ReadAll(stream, 4), (std::vector<uint8_t>{3, 4, 5, 6}));
    EXPECT_EQ(Slice(inner.Bytes(), 0, 3), written);
    EXPECT_EQ(stream.Position(), 7);
}

TEST(BufferStreamWrite, AWriteAfterAReadGoesToTheLogicalPosition) {
    MeteredStream inner(CountingBytes(100));
    {
        TS_BufferStream stream(inner);
        ReadAll(stream, 10);  // the inner stream is 90 bytes further on
        const std::vector<uint8_t> written = {0xEE, 0xEF};
        stream.Write(written.data(), 2);
        EXPECT_EQ(stream.Position(), 12);
    }
    EXPECT_EQ(Slice(inner.Bytes(), 9, 4), (std::vector<uint8_t>{9, 0xEE, 0xEF, 12}));
    EXPECT_EQ(inner.Bytes().size(), 100u);
}

// A full disk: the write during which the inner stream refuses bytes reports fewer than it
// was given (never a buffer-sized write that "succeeded"), and Close names the failure, also
// when only bytes that an earlier write had accepted were lost.
TEST(BufferStreamWrite, RefusedBytesAreNeverReportedAsWritten) {
    struct Case {
        const char* what;
        size_t capacity;
        std::vector<int32_t> writes;
        bool lastWriteShort;
    };
    const std::vector<Case> cases = {
        {"one buffer-sized write", 100, {kBuffer}, true},
        {"a large write", 100, {3 * kBuffer}, true},
        {"small writes filling the buffer", 100, {5000, 5000}, true},
        {"full after one buffer", kBuffer, {kBuffer / 2, kBuffer, kBuffer}, true},
        {"pending bytes lost at the close", 10, {20}, false},
    };
    for (const Case& c : cases) {
        MeteredStream inner({}, c.capacity);
        TS_BufferStream stream(inner);
        int32_t lastResult = 0;
        for (const int32_t count : c.writes) {
            const std::vector<uint8_t> bytes = CountingBytes(static_cast<size_t>(count));
            lastResult = stream.Write(bytes.data(), count);
        }
        EXPECT_EQ(lastResult < c.writes.back(), c.lastWriteShort) << c.what;
        EXPECT_THROW(stream.Close(), EWriteError) << c.what;
    }
}

// A write that fails part-way reports exactly the bytes of its own that reached the stream.
TEST(BufferStreamWrite, AShortWriteCountsOnlyWhatReachedTheInnerStream) {
    MeteredStream inner({}, kBuffer + 300);
    TS_BufferStream stream(inner);
    const std::vector<uint8_t> first = CountingBytes(100);
    const std::vector<uint8_t> second = CountingBytes(2 * kBuffer, 100);
    EXPECT_EQ(stream.Write(first.data(), 100), 100);  // pending
    EXPECT_EQ(stream.Write(second.data(), 2 * kBuffer), kBuffer + 200);
    EXPECT_EQ(inner.Bytes().size(), static_cast<size_t>(kBuffer + 300));
}

TEST(BufferStreamWrite, CloseSucceedsWhenEverythingWasWritten) {
    MeteredStream inner;
    TS_BufferStream stream(inner);
    const std::vector<uint8_t> bytes = CountingBytes(kBuffer + 1);
    stream.Write(bytes.data(), kBuffer + 1);
    EXPECT_NO_THROW(stream.Close());
    EXPECT_EQ(inner.Bytes(), bytes);
}

TEST(BufferStreamWrite, AFailingFlushBeforeASeekIsASeekError) {
    MeteredStream inner({}, 3);
    TS_BufferStream stream(inner);
    const std::vector<uint8_t> bytes = CountingBytes(10);
    stream.Write(bytes.data(), 10);
    try {
        stream.Seek(0, soBeginning);
        FAIL() << "no exception";
    } catch (const EStreamError& error) {
        EXPECT_EQ(error.Message(), "Seek error");
    }
}

}  // namespace
