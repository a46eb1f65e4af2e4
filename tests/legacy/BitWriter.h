// Builds hand-made compressed streams bit by bit, least significant bit first within each
// byte, as Shrink, Reduce and Implode read them.
#pragma once

#include <cstdint>
#include <vector>

class BitWriter {
public:
    // The low n bits of value, least significant first.
    BitWriter& Bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) Bit((value >> i) & 1);
        return *this;
    }
    // The low n bits of value, most significant first (the order of a Huffman code).
    BitWriter& BitsMsbFirst(uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i) Bit((value >> i) & 1);
        return *this;
    }
    BitWriter& Byte(uint8_t b) { return Bits(b, 8); }
    BitWriter& Bytes(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) Byte(b);
        return *this;
    }
    std::vector<uint8_t> Finish() const { return bytes_; }

private:
    void Bit(uint32_t bit) {
        if (used_ == 0) bytes_.push_back(0);
        bytes_.back() = static_cast<uint8_t>(bytes_.back() | bit << used_);
        used_ = (used_ + 1) % 8;
    }
    std::vector<uint8_t> bytes_;
    int used_ = 0;
};
