// Speed of the system's SHA-256 as setup.exe and mvpack use it (platform/Sha256.h:
// CryptoAPI on Windows, libcrypto elsewhere): a buffer of pseudo-random bytes hashed in the
// 8192-byte pieces that the component's archive stream reads, and in 1 MiB pieces as mvpack
// reads a part (setup.exe's payload check hashes on a worker thread in half-megabyte buffers,
// engine/BackgroundSha256.h, so the second figure is its speed). Reports the best of a few
// runs in MB/s, by processor time.
//
// Usage: sha256_bench [MEGABYTES] [RUNS]
#include "platform/Sha256.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr std::size_t StreamPiece = 8192;
constexpr std::size_t PackerPiece = 1 << 20;

double BestSeconds(const std::vector<uint8_t>& data, std::size_t piece, int runs, uint8_t& result) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const std::clock_t start = std::clock();
        platform::Sha256 hash;
        for (std::size_t at = 0; at < data.size(); at += piece)
            hash.Add(data.data() + at, std::min(piece, data.size() - at));
        result ^= hash.Finish()[0];  // keeps the work from being optimised away
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<uint8_t> data(static_cast<std::size_t>(megabytes) * 1000000);
    uint32_t x = 2463534242u;
    for (uint8_t& b : data) {  // xorshift
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    uint8_t result = 0;
    const double stream = BestSeconds(data, StreamPiece, runs, result);
    const double packer = BestSeconds(data, PackerPiece, runs, result);
    std::printf("SHA-256 %.0f MB/s in 8 KiB pieces, %.0f MB/s in 1 MiB pieces (%d MB, best of %d, processor time; %02x)\n",
                data.size() / stream / 1e6, data.size() / packer / 1e6, megabytes, runs, result);
    return 0;
}
