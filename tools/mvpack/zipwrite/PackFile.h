// One file made into the stored bytes of an encrypted archive entry. The file is deflated in
// pieces of PieceSize bytes that can be compressed on different threads: each piece starts
// with the 32 KiB before it as its dictionary and ends on a byte boundary (a sync flush), so
// the pieces joined make one Deflate stream, about as small as one made in a single pass.
// Joining the pieces takes the file's CRC-32, keeps it stored when Deflate does not shrink
// it, and encrypts the whole under the password.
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

// Deflates piece number piece of the file; the last piece takes everything up to the end of
// the file and finishes the stream. Raises the file stream's exceptions (naming the file)
// when it cannot be read, and std::runtime_error when a piece before the last one comes
// out short (the file shrank).
TDeflatedPiece DeflatePiece(const std::string& path, uint64_t piece, bool last);

struct TPackedFile {
    uint16_t Method = 0;  // zipformat::MethodDeflated or MethodStored
    uint32_t Crc32 = 0;
    uint64_t UncompressedSize = 0;
    std::vector<uint8_t> Bytes;  // the encryption header, then the encrypted data
};

// The entry of the file from its pieces in order (which it consumes). Raises
// std::runtime_error when the file is larger than the 4 GiB an entry can hold or changed
// while it was read, and the stream's exceptions.
TPackedFile JoinPieces(const std::string& path, std::vector<TDeflatedPiece>& pieces, const std::string& password);

}  // namespace zipwrite
