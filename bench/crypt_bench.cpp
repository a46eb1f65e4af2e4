// Speed of the traditional decryption on its own: a buffer of pseudo-random bytes decrypted
// in the chunks the decoder input uses (16000 bytes), once alone and once with the CRC-32 of
// the plaintext as extraction adds it. The cipher is serial (every byte waits for the keys
// of the one before), so this measures the work and the latency per byte on one core.
// Reports the best of a few runs in MB/s, by processor time, so that a loaded machine shows
// the work done rather than its waiting.
//
// Usage: crypt_bench [MEGABYTES] [RUNS]
#include "zip/decode/Crypt.h"
#include "zip/decode/DecodeState.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const char* const BenchPassword = "3141592653589793238462643383279502";

// Best processor time of runs passes over data, decrypting (and with crc, checking).
double BestSeconds(std::vector<uint8_t>& data, int runs, bool crc, uint32_t& result) {
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        decode::TraditionalCipher keys;
        keys.InitCipherKeys(BenchPassword);
        uint32_t register_ = 0xFFFFFFFF;
        std::clock_t start = std::clock();
        for (size_t at = 0; at < data.size(); at += decode::InBufferSize) {
            size_t n = std::min<size_t>(decode::InBufferSize, data.size() - at);
            keys.DecryptBuffer(data.data() + at, n);
            if (crc) register_ = decode::AddToCRC(register_, data.data() + at, n);
        }
        best = std::min(best, static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC);
        result ^= keys.Key2 ^ register_;  // keeps the work from being optimised away
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const int megabytes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 64;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::vector<uint8_t> data(static_cast<size_t>(megabytes) * 1000000);
    uint32_t x = 2463534242u;
    for (uint8_t& b : data) {  // xorshift: bytes that look like ciphertext
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    uint32_t result = 0;
    const double alone = BestSeconds(data, runs, false, result);
    const double withCrc = BestSeconds(data, runs, true, result);
    std::printf("decryption %.0f MB/s, with CRC-32 %.0f MB/s (%d MB, best of %d, processor time; %08x)\n",
                data.size() / alone / 1e6, data.size() / withCrc / 1e6, megabytes, runs, result);
    return 0;
}
