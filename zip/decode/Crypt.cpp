// CRC-32 of the ZIP format and the traditional PKWARE cipher.
//
// The byte-wise table (CRCTable) is the one the format documents; the cipher's key updates
// use it one byte at a time. Checking the CRC of every extracted byte is on the hot path of
// extraction, so AddToCRC reads eight bytes per step through seven more tables derived from
// the first ("slicing by 8"), and long buffers go through the processor's carry-less
// multiplication where it has one (CrcCarryless.cpp), several times faster again. All eight
// tables are computed by the compiler and live in read-only data.
#include "zip/decode/Crypt.h"

#include "zip/decode/CrcCarryless.h"

#include <bit>
#include <cstring>

namespace decode {
namespace {

constexpr uint32_t ReflectedPolynomial = 0xEDB88320u;
constexpr int SliceCount = 8;

using CrcTables = std::array<std::array<uint32_t, 256>, SliceCount>;

constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ ReflectedPolynomial : c >> 1;
        tables[0][i] = c;
    }
    // tables[k][i]: the register after byte i followed by k zero bytes.
    for (int k = 1; k < SliceCount; ++k)
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t previous = tables[k - 1][i];
            tables[k][i] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    return tables;
}

constexpr CrcTables Slices = MakeCrcTables();

static_assert(Slices[0][1] == 0x77073096u, "CRC-32 table entry 1");
static_assert(Slices[0][255] == 0x2D02EF8Du, "CRC-32 table entry 255");

uint32_t AddBytewise(uint32_t crc, const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) crc = Slices[0][(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}

uint32_t AddEightAtATime(uint32_t crc, const uint8_t*& data, size_t& n) {
    while (n >= 8) {
        uint64_t word;
        std::memcpy(&word, data, 8);
        word ^= crc;
        crc = Slices[7][word & 0xFF] ^ Slices[6][(word >> 8) & 0xFF] ^
              Slices[5][(word >> 16) & 0xFF] ^ Slices[4][(word >> 24) & 0xFF] ^
              Slices[3][(word >> 32) & 0xFF] ^ Slices[2][(word >> 40) & 0xFF] ^
              Slices[1][(word >> 48) & 0xFF] ^ Slices[0][word >> 56];
        data += 8;
        n -= 8;
    }
    return crc;
}

}  // namespace

const std::array<uint32_t, 256> CRCTable = Slices[0];

uint32_t AddToCRC(uint32_t crc, const uint8_t* data, size_t n) {
    if (n >= CarrylessMinimumLength && HaveCarrylessMultiply()) return AddToCRCCarryless(crc, data, n);
    return AddToCRCSliced(crc, data, n);
}

uint32_t AddToCRCSliced(uint32_t crc, const uint8_t* data, size_t n) {
    if constexpr (std::endian::native == std::endian::little) {
        crc = AddEightAtATime(crc, data, n);
    }
    return AddBytewise(crc, data, n);
}

void TraditionalCipher::InitCipherKeys(const std::string& password) {
    Key0 = 0x12345678;
    Key1 = 0x23456789;
    Key2 = 0x34567890;
    for (char c : password) UpdateCipherKeys(static_cast<uint8_t>(c));
}

// The same steps as NextKeystreamByte and UpdateCipherKeys, arranged for the processor: each
// byte waits on the one before it (plaintext, keys, keystream, next plaintext), so the keys
// stay in registers rather than in the object (which the byte stores could alias), and what
// does not depend on the plaintext byte (Key1 times the multiplier, Key0 XOR the ciphertext)
// is computed beside that chain instead of on it.
void TraditionalCipher::DecryptBuffer(uint8_t* data, size_t n) {
    constexpr uint32_t Multiplier = 134775813u;
    uint32_t key0 = Key0, key1 = Key1, key2 = Key2;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t cipher = data[i];
        const uint32_t key1Scaled = key1 * Multiplier + 1;
        const uint32_t crcIndexBase = (key0 ^ cipher) & 0xFF;
        const uint32_t t = (key2 & 0xFFFF) | 2;
        const uint32_t keystream = ((t * (t ^ 1)) >> 8) & 0xFF;
        data[i] = static_cast<uint8_t>(cipher ^ keystream);
        key0 = Slices[0][crcIndexBase ^ keystream] ^ (key0 >> 8);
        key1 = key1Scaled + (key0 & 0xFF) * Multiplier;
        key2 = Slices[0][(key2 ^ (key1 >> 24)) & 0xFF] ^ (key2 >> 8);
    }
    Key0 = key0;
    Key1 = key1;
    Key2 = key2;
}

}  // namespace decode
