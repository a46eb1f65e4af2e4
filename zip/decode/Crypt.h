// CRC-32 as ZIP uses it (reflected polynomial 0xEDB88320) and the traditional PKWARE
// encryption: three 32-bit keys driven by CRC-32 and a linear congruential step.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace decode {

extern const std::array<uint32_t, 256> CRCTable;

inline uint32_t UpdateCRC32(uint8_t b, uint32_t c) { return CRCTable[(c ^ b) & 0xFF] ^ (c >> 8); }
// crc updated over n bytes (the register, not the final complement).
uint32_t AddToCRC(uint32_t crc, const uint8_t* data, size_t n);

struct TraditionalCipher {
    uint32_t Key0 = 0x12345678, Key1 = 0x23456789, Key2 = 0x34567890;

    void InitCipherKeys(const std::string& password);
    void UpdateCipherKeys(uint8_t p) {
        Key0 = UpdateCRC32(p, Key0);
        Key1 = (Key1 + (Key0 & 0xFF)) * 134775813u + 1;
        Key2 = UpdateCRC32(static_cast<uint8_t>(Key1 >> 24), Key2);
    }
    uint8_t NextKeystreamByte() const {
        uint32_t t = (Key2 & 0xFFFF) | 2;  // unsigned: the product passes the range of int
        return static_cast<uint8_t>((t * (t ^ 1)) >> 8);
    }
    void DecryptBuffer(uint8_t* data, size_t n);
};

}  // namespace decode
