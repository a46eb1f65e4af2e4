// CRC-32 by folding with carry-less multiplication.
//
// In the reflected bit order of ZIP's CRC, a 16-byte block loaded as a little-endian 128-bit
// value holds its first message bit in bit 0. Moving a block D bits further down the message
// multiplies it by x^D; modulo the CRC polynomial P that is the sum of its first half times
// x^(D+32) mod P and its second half times x^(D-32) mod P, each product then lined up with
// the block D bits on (the two 33-bit constants below, bit-reflected and shifted by one to
// make the alignment come out right). Four lanes fold 512 bits per step; they are then
// folded into one lane 128 bits at a time. The register value going in is XORed into the
// first four bytes, and the CRC of the final 16 bytes, from a register of 0, is the result.
#include "zip/decode/CrcCarryless.h"

#include "zip/decode/Crypt.h"

#include <array>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MORVANE_HAVE_X86_CLMUL 1
#endif

namespace decode {
namespace {

constexpr uint32_t NormalPolynomial = 0x04C11DB7;  // x^32 + ... , most significant bit first

// x^e mod P, most significant bit first.
constexpr uint32_t XPowerModP(int e) {
    uint32_t v = 1;
    for (int i = 0; i < e; ++i) v = (v << 1) ^ ((v & 0x80000000u) ? NormalPolynomial : 0);
    return v;
}

constexpr uint64_t FoldConstant(int e) {
    uint32_t v = XPowerModP(e), reflected = 0;
    for (int i = 0; i < 32; ++i) reflected |= ((v >> i) & 1u) << (31 - i);
    return static_cast<uint64_t>(reflected) << 1;
}

constexpr uint64_t Fold512First = FoldConstant(512 + 32);
constexpr uint64_t Fold512Second = FoldConstant(512 - 32);
constexpr uint64_t Fold128First = FoldConstant(128 + 32);
constexpr uint64_t Fold128Second = FoldConstant(128 - 32);
static_assert(Fold512First == 0x154442BD4 && Fold128Second == 0x0CCAA009E, "fold constants");

uint32_t AddBytewise(uint32_t crc, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = UpdateCRC32(data[i], crc);
    return crc;
}

}  // namespace

#ifdef MORVANE_HAVE_X86_CLMUL

namespace {

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i lane, __m128i constants, __m128i next) {
    __m128i first = _mm_clmulepi64_si128(lane, constants, 0x00);
    __m128i second = _mm_clmulepi64_si128(lane, constants, 0x11);
    return _mm_xor_si128(_mm_xor_si128(first, second), next);
}

__attribute__((target("pclmul,sse2"))) inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

}  // namespace

bool HaveCarrylessMultiply() {
    static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
    return available;
}

__attribute__((target("pclmul,sse2"))) uint32_t AddToCRCCarryless(uint32_t crc, const uint8_t* data, size_t n) {
    const __m128i fold512 = _mm_set_epi64x(static_cast<long long>(Fold512Second), static_cast<long long>(Fold512First));
    const __m128i fold128 = _mm_set_epi64x(static_cast<long long>(Fold128Second), static_cast<long long>(Fold128First));

    __m128i lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i lane1 = Load(data + 16), lane2 = Load(data + 32), lane3 = Load(data + 48);
    data += 64;
    n -= 64;
    for (; n >= 64; data += 64, n -= 64) {
        lane0 = Fold(lane0, fold512, Load(data));
        lane1 = Fold(lane1, fold512, Load(data + 16));
        lane2 = Fold(lane2, fold512, Load(data + 32));
        lane3 = Fold(lane3, fold512, Load(data + 48));
    }
    __m128i lane = Fold(Fold(Fold(lane0, fold128, lane1), fold128, lane2), fold128, lane3);
    for (; n >= 16; data += 16, n -= 16) lane = Fold(lane, fold128, Load(data));

    alignas(16) std::array<uint8_t, 16> last;
    _mm_store_si128(reinterpret_cast<__m128i*>(last.data()), lane);
    return AddBytewise(AddBytewise(0, last.data(), last.size()), data, n);
}

#else

bool HaveCarrylessMultiply() { return false; }
uint32_t AddToCRCCarryless(uint32_t crc, const uint8_t* data, size_t n) { return AddBytewise(crc, data, n); }

#endif

}  // namespace decode
