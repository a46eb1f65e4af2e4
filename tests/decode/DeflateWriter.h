// Writes Deflate bit streams by hand, for the cases that no compressor produces: fields
// least significant bit first, Huffman codes most significant bit first, canonical codes
// computed from code lengths as RFC 1951 defines them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace decode_test {

class BitWriter {
public:
    void Bits(uint32_t value, int n) {
        for (int i = 0; i < n; ++i) Bit((value >> i) & 1);
    }
    void Code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    }
    void AlignToByte() {
        while (bitCount_ % 8 != 0) Bit(0);
    }
    void Byte(uint8_t b) { Bits(b, 8); }
    void Bytes(const std::vector<uint8_t>& data) {
        for (uint8_t b : data) Byte(b);
    }
    // The stream so far, the last byte padded with zero bits.
    std::vector<uint8_t> Finish() const { return bytes_; }

private:
    void Bit(uint32_t bit) {
        if (bitCount_ % 8 == 0) bytes_.push_back(0);
        if (bit) bytes_.back() |= static_cast<uint8_t>(1u << (bitCount_ % 8));
        ++bitCount_;
    }

    std::vector<uint8_t> bytes_;
    size_t bitCount_ = 0;
};

// Canonical Huffman codes for the given code lengths (0: no code).
inline std::vector<uint32_t> CanonicalCodes(const std::vector<uint8_t>& lengths) {
    std::vector<uint32_t> countOfLength(17, 0), nextCode(17, 0), codes(lengths.size(), 0);
    for (uint8_t length : lengths)
        if (length) ++countOfLength[length];
    uint32_t code = 0;
    for (int bits = 1; bits <= 16; ++bits) {
        code = (code + countOfLength[bits - 1]) << 1;
        nextCode[bits] = code;
    }
    for (size_t symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol]) codes[symbol] = nextCode[lengths[symbol]]++;
    return codes;
}

// A Huffman code given by its lengths, for writing symbols.
class HuffmanCode {
public:
    explicit HuffmanCode(std::vector<uint8_t> lengths)
        : lengths_(std::move(lengths)), codes_(CanonicalCodes(lengths_)) {}
    void Write(BitWriter& out, int symbol) const { out.Code(codes_[symbol], lengths_[symbol]); }
    const std::vector<uint8_t>& Lengths() const { return lengths_; }

private:
    std::vector<uint8_t> lengths_;
    std::vector<uint32_t> codes_;
};

inline HuffmanCode FixedLiteralCode() {
    std::vector<uint8_t> lengths(288);
    for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    return HuffmanCode(lengths);
}
inline HuffmanCode FixedDistanceCode() { return HuffmanCode(std::vector<uint8_t>(30, 5)); }

// Length and distance symbols with their extra bits (RFC 1951, 3.2.5).
struct SymbolWithExtra {
    int symbol;
    uint32_t extra;
    int extraBits;
};
inline SymbolWithExtra LengthSymbol(int length) {
    static const int bases[29] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int extras[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    int i = 28;
    while (bases[i] > length) --i;
    return {257 + i, static_cast<uint32_t>(length - bases[i]), extras[i]};
}
inline SymbolWithExtra DistanceSymbol(int distance) {
    static const int bases[30] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                  193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145,
                                  8193, 12289, 16385, 24577};
    int i = 29;
    while (bases[i] > distance) --i;
    int extraBits = i < 4 ? 0 : i / 2 - 1;
    return {i, static_cast<uint32_t>(distance - bases[i]), extraBits};
}

// Symbols of a block under given codes: literals, matches, the end of the block.
class BlockWriter {
public:
    BlockWriter(BitWriter& out, HuffmanCode literals, HuffmanCode distances)
        : out_(out), literals_(std::move(literals)), distances_(std::move(distances)) {}
    void Literal(int symbol) { literals_.Write(out_, symbol); }
    void Literals(const std::vector<uint8_t>& bytes) {
        for (uint8_t b : bytes) Literal(b);
    }
    void Match(int length, int distance) {
        SymbolWithExtra l = LengthSymbol(length);
        literals_.Write(out_, l.symbol);
        out_.Bits(l.extra, l.extraBits);
        SymbolWithExtra d = DistanceSymbol(distance);
        distances_.Write(out_, d.symbol);
        out_.Bits(d.extra, d.extraBits);
    }
    void End() { literals_.Write(out_, 256); }

private:
    BitWriter& out_;
    HuffmanCode literals_;
    HuffmanCode distances_;
};

// Block headers.
inline void StoredBlock(BitWriter& out, bool last, const std::vector<uint8_t>& data) {
    out.Bits(last ? 1 : 0, 1);
    out.Bits(0, 2);
    out.AlignToByte();
    out.Bits(static_cast<uint32_t>(data.size()), 16);
    out.Bits(static_cast<uint32_t>(~data.size()) & 0xFFFF, 16);
    out.Bytes(data);
}
inline BlockWriter FixedBlock(BitWriter& out, bool last) {
    out.Bits(last ? 1 : 0, 1);
    out.Bits(1, 2);
    return BlockWriter(out, FixedLiteralCode(), FixedDistanceCode());
}

// A code-length code that has every one of the 19 symbols (13 of 4 bits, 6 of 5 bits).
inline HuffmanCode FullCodeLengthCode() {
    std::vector<uint8_t> lengths(19);
    for (int i = 0; i < 19; ++i) lengths[i] = i < 13 ? 4 : 5;
    return HuffmanCode(lengths);
}

// One code-length symbol (0 to 18) with the value of its extra bits.
struct LengthOp {
    int symbol;
    uint32_t extra = 0;
};

// A dynamic block header with explicit counts and code-length symbols, coded with the
// given code-length code (sent for all 19 positions).
inline void DynamicHeader(BitWriter& out, bool last, int literalCount, int distanceCount,
                          const HuffmanCode& codeLengthCode, const std::vector<LengthOp>& ops) {
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    static const int extraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    out.Bits(last ? 1 : 0, 1);
    out.Bits(2, 2);
    out.Bits(static_cast<uint32_t>(literalCount - 257), 5);
    out.Bits(static_cast<uint32_t>(distanceCount - 1), 5);
    out.Bits(19 - 4, 4);
    for (int position : order) out.Bits(codeLengthCode.Lengths()[position], 3);
    for (const LengthOp& op : ops) {
        codeLengthCode.Write(out, op.symbol);
        out.Bits(op.extra, extraBits[op.symbol]);
    }
}

// Plain code-length symbols (no runs) for the given literal/length and distance lengths.
inline std::vector<LengthOp> PlainLengthOps(const std::vector<uint8_t>& literalLengths,
                                            const std::vector<uint8_t>& distanceLengths) {
    std::vector<LengthOp> ops;
    for (uint8_t l : literalLengths) ops.push_back({l});
    for (uint8_t l : distanceLengths) ops.push_back({l});
    return ops;
}

// A whole dynamic block header for the given codes, with counts taken from their sizes.
inline BlockWriter DynamicBlock(BitWriter& out, bool last, const std::vector<uint8_t>& literalLengths,
                                const std::vector<uint8_t>& distanceLengths) {
    DynamicHeader(out, last, static_cast<int>(literalLengths.size()),
                  static_cast<int>(distanceLengths.size()), FullCodeLengthCode(),
                  PlainLengthOps(literalLengths, distanceLengths));
    return BlockWriter(out, HuffmanCode(literalLengths), HuffmanCode(distanceLengths));
}

}  // namespace decode_test
