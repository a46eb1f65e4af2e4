// One file made into the stored bytes of an encrypted archive entry. The file is deflated in
// pieces of PieceSize bytes that can be compressed on different threads: each piece starts
// with the 32 KiB before it as its dictionary and ends on a byte boundary (a sync flush), so
// the pieces joined make one Deflate stream, about as small as one made in a single pass.
// A file of one piece is sealed at once: kept stored when Deflate does not shrink it, and
// encrypted under the password. A file of several pieces is never held whole: its pieces are
// summed up as they pass (PieceSum), and it is encrypted while its part is written, when its
// CRC-32, which the encryption header needs, is known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zipwrite {

constexpr uint64_t PieceSize = 1u << 20;

// The pieces of a file of this size (an empty file has one).
uint64_t PieceCount(uint64_t fileSize);

struct TDeflatedPiece {
    std::vector<uint8_t> Bytes;
    uint32_t Crc32 = 0;  // of the piece's input
    uint64_t Size = 0;   // input bytes
};

// Deflates piece number piece of the file; the last piece takes the rest of the file (at most
// PieceSize bytes) and finishes the stream. Raises the file stream's exceptions (naming the
// file) when it cannot be read, and std::runtime_error when the file turns out shorter or
// longer than its pieces (it changed).
TDeflatedPiece DeflatePiece(const std::string& path, uint64_t piece, bool last);

struct TPackedFile {
    uint16_t Method = 0;  // zipformat::MethodDeflated or MethodStored
    uint32_t Crc32 = 0;
    uint64_t UncompressedSize = 0;
    std::vector<uint8_t> Bytes;  // the encryption header, then the encrypted data
};

// The entry of a file of one piece (which it consumes). Raises std::runtime_error when the
// file changed while it was read, and the stream's exceptions.
TPackedFile SealFile(const std::string& path, TDeflatedPiece& piece, const std::string& password);

// A file of several pieces, summed up piece by piece in order.
class PieceSum {
public:
    void Add(const TDeflatedPiece& piece);
    uint32_t Crc32() const { return crc32_; }
    uint64_t Size() const { return size_; }
    uint64_t DeflatedSize() const { return deflated_; }
    // Whether the Deflate stream is smaller than the file; else the file is stored as it is.
    bool Shrinks() const { return deflated_ < size_; }

private:
    uint32_t crc32_ = 0;
    uint64_t size_ = 0;
    uint64_t deflated_ = 0;
};

// The CRC-32 of the bytes, continuing crc (0 to start).
uint32_t AddCrc32(uint32_t crc, const uint8_t* data, std::size_t count);

}  // namespace zipwrite
