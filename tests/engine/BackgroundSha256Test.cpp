// The digest hashed on a second core is the digest of the bytes in the order they were added,
// whatever the sizes of the pieces against the worker's buffers: pieces far smaller, ones that
// straddle two buffers, and single pieces that fill the whole ring several times over. And a
// digest given up half-way, with the reader waiting on a full ring, ends its worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/BackgroundSha256.h"

namespace {

constexpr std::size_t Buffer = TBackgroundSha256::BufferSize;
constexpr std::size_t Ring = Buffer * TBackgroundSha256::BufferCount;

// Bytes that differ from one position to the next, so that a piece hashed twice, left out or
// taken out of order changes the digest.
std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

struct PieceCase {
    const char* name;
    std::size_t total;
    std::vector<std::size_t> pieces;  // taken in turn, the last one repeated to the end
};

const PieceCase PieceCases[] = {
    {"nothing", 0, {1}},
    {"less than one buffer", 1000, {7}},
    {"exactly one buffer", Buffer, {8192}},
    {"reads of the component's buffer", 3 * Buffer + 100, {8192}},
    {"pieces across buffer ends", 2 * Ring + 5, {Buffer - 1, 3, Buffer + 1}},
    {"one piece of several rings", 3 * Ring + 17, {3 * Ring + 17}},
    {"a short read, then pieces larger than the ring", 4 * Ring, {22, Ring + Buffer / 2}},
};

// On a worker, and where the machine has no core to spare for one.
TEST(BackgroundSha256Test, TheDigestIsThatOfTheBytesInTheirOrder) {
    for (const bool useWorker : {true, false}) {
        for (const PieceCase& c : PieceCases) {
            SCOPED_TRACE(std::string(c.name) + (useWorker ? ", on a worker" : ", where added"));
            const std::string bytes = Bytes(c.total);
            const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
            TBackgroundSha256 hash(useWorker);
            std::size_t done = 0;
            for (std::size_t turn = 0; done < bytes.size(); ++turn) {
                const std::size_t piece = std::min(c.pieces[std::min(turn, c.pieces.size() - 1)], bytes.size() - done);
                hash.Add(data + done, piece);
                done += piece;
            }
            EXPECT_EQ(platform::Sha256Hex(hash.Finish()), platform::Sha256Hex(platform::Sha256Of(bytes)));
        }
    }
}

TEST(BackgroundSha256Test, ADigestGivenUpHalfWayEndsItsWorker) {
    const std::string bytes = Bytes(2 * Ring);
    {
        TBackgroundSha256 hash(true);
        hash.Add(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        // Ends here as a run does that an error stops: the worker must be joined (an unjoined
        // thread would end the test program) without hashing what still waits for it.
    }
    SUCCEED();
}

}  // namespace
