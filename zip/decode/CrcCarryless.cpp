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
//
// Where the processor folds four 128-bit lanes in one instruction (VPCLMULQDQ with AVX-512,
// checked at run time), long buffers first go through sixteen lanes in four 512-bit
// registers, 256 bytes per step; the four registers are then folded into one, whose four
// lanes continue as above. Not on Windows: its compilers do not align the stack for
// spilled 512-bit registers.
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
constexpr uint64_t Fold2048First = FoldConstant(2048 + 32);
constexpr uint64_t Fold2048Second = FoldConstant(2048 - 32);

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

#if !defined(_WIN32)
#define MORVANE_HAVE_WIDE_CLMUL 1

namespace {

constexpr size_t WideStepBytes = 256;

bool HaveWideCarrylessMultiply() {
    static const bool available = __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f");
    return available;
}

__attribute__((target("avx512f,vpclmulqdq"))) inline __m512i FoldWide(__m512i lanes, __m512i constants, __m512i next) {
    __m512i first = _mm512_clmulepi64_epi128(lanes, constants, 0x00);
    __m512i second = _mm512_clmulepi64_epi128(lanes, constants, 0x11);
    return _mm512_xor_si512(_mm512_xor_si512(first, second), next);
}

// The two constants of a fold in each of the four lanes.
__attribute__((target("avx512f"))) inline __m512i RepeatedConstants(uint64_t first, uint64_t second) {
    const auto f = static_cast<long long>(first), s = static_cast<long long>(second);
    return _mm512_set_epi64(s, f, s, f, s, f, s, f);
}

// Folds data in 256-byte steps while whole steps remain (n >= WideStepBytes on entry) and
// gives the four 128-bit lanes that AddToCRCCarryless's loop continues with; data and n
// move past what was taken.
__attribute__((target("avx512f,vpclmulqdq"))) void FoldWideSteps(uint32_t crc, const uint8_t*& data, size_t& n,
                                                                    __m128i lanes[4]) {
    const __m512i fold2048 = RepeatedConstants(Fold2048First, Fold2048Second);
    const __m512i fold512 = RepeatedConstants(Fold512First, Fold512Second);
    __m512i z0 = _mm512_xor_si512(_mm512_loadu_si512(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
    __m512i z1 = _mm512_loadu_si512(data + 64), z2 = _mm512_loadu_si512(data + 128), z3 = _mm512_loadu_si512(data + 192);
    data += WideStepBytes;
    n -= WideStepBytes;
    for (; n >= WideStepBytes; data += WideStepBytes, n -= WideStepBytes) {
        z0 = FoldWide(z0, fold2048, _mm512_loadu_si512(data));
        z1 = FoldWide(z1, fold2048, _mm512_loadu_si512(data + 64));
        z2 = FoldWide(z2, fold2048, _mm512_loadu_si512(data + 128));
        z3 = FoldWide(z3, fold2048, _mm512_loadu_si512(data + 192));
    }
    __m512i z = FoldWide(FoldWide(FoldWide(z0, fold512, z1), fold512, z2), fold512, z3);
    _mm512_storeu_si512(lanes, z);
}

}  // namespace
#endif

__attribute__((target("pclmul,sse2"))) uint32_t AddToCRCCarryless(uint32_t crc, const uint8_t* data, size_t n) {
    const __m128i fold512 = _mm_set_epi64x(static_cast<long long>(Fold512Second), static_cast<long long>(Fold512First));
    const __m128i fold128 = _mm_set_epi64x(static_cast<long long>(Fold128Second), static_cast<long long>(Fold128First));

    __m128i lane0, lane1, lane2, lane3;
#ifdef MORVANE_HAVE_WIDE_CLMUL
    if (n >= WideStepBytes && HaveWideCarrylessMultiply()) {
        __m128i lanes[4];
        FoldWideSteps(crc, data, n, lanes);
        lane0 = lanes[0];
        lane1 = lanes[1];
        lane2 = lanes[2];
        lane3 = lanes[3];
    } else
#endif
    {
        lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
        lane1 = Load(data + 16);
        lane2 = Load(data + 32);
        lane3 = Load(data + 48);
        data += 64;
        n -= 64;
    }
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
