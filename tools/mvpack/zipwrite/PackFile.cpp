// Packing of one file with zlib (raw Deflate, no zlib wrapper). A piece reads its 32 KiB of
// dictionary and its own bytes with one seek; the CRC-32 of the whole file is combined from
// the pieces' CRCs. A file of one piece that does not shrink is read a second time into the
// entry as it is, and must give the same CRC. The encryption header, whose check byte needs
// the CRC, goes in front last, and everything is encrypted in place.
#include "PackFile.h"

#include "Encryption.h"
#include "ZipWriteFormat.h"
#include "platform/FileStream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace zipwrite {

namespace {

constexpr uint64_t DictionarySize = 32u << 10;  // the Deflate window
constexpr int32_t ReadPieceSize = 1 << 20;
constexpr std::size_t OutputGrowth = 1 << 16;
constexpr int RawDeflateWindowBits = -MAX_WBITS;  // negative: no zlib header or trailer
constexpr int HashMemLevel = 8;  // zlib's default; its largest, 9, packed the bench corpus larger and slower

// A zlib Deflate stream at the best compression, ended on destruction.
class RawDeflater {
public:
    RawDeflater() {
        if (deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, RawDeflateWindowBits, HashMemLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib could not start a Deflate stream");
    }
    ~RawDeflater() { deflateEnd(&stream_); }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    void SetDictionary(const uint8_t* data, std::size_t count) {
        if (count > 0 && deflateSetDictionary(&stream_, data, static_cast<uInt>(count)) != Z_OK)
            throw std::runtime_error("zlib refused a Deflate dictionary");
    }

    // Compresses the bytes onto the end of out; flush is Z_SYNC_FLUSH or Z_FINISH.
    void Add(const uint8_t* data, std::size_t count, int flush, std::vector<uint8_t>& out) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(count);
        std::size_t used = out.size();
        int result;
        do {
            if (out.size() < used + OutputGrowth) out.resize(std::max(out.size() * 3 / 2, used + OutputGrowth));
            stream_.next_out = out.data() + used;
            stream_.avail_out = static_cast<uInt>(out.size() - used);
            result = deflate(&stream_, flush);
            used = out.size() - stream_.avail_out;
            if (result == Z_STREAM_ERROR) throw std::runtime_error("zlib failed while deflating");
        } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
        out.resize(used);
    }

private:
    z_stream stream_{};
};

// Reads up to count bytes; fewer only at the end of the file.
std::size_t ReadUpTo(TFileStream& file, uint8_t* data, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const auto want = static_cast<int32_t>(std::min<std::size_t>(count - done, ReadPieceSize));
        const int32_t got = file.Read(data + done, want);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool AtEnd(TFileStream& file) {
    uint8_t extra;
    return file.Read(&extra, 1) == 0;
}

[[noreturn]] void FileChanged(const std::string& path) {
    throw std::runtime_error(path + ": the file changed while it was being packed");
}

// The file's bytes as they are, behind room for the encryption header.
std::vector<uint8_t> ReadStored(const std::string& path, const TPackedFile& packed) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    const auto size = static_cast<std::size_t>(packed.UncompressedSize);
    std::vector<uint8_t> out(zipformat::EncryptionHeaderSize + size);
    uint8_t* data = out.data() + zipformat::EncryptionHeaderSize;
    if (ReadUpTo(file, data, size) != size || !AtEnd(file) || AddCrc32(0, data, size) != packed.Crc32)
        FileChanged(path);
    return out;
}

}  // namespace

uint32_t AddCrc32(uint32_t crc, const uint8_t* data, std::size_t count) {
    return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(count)));
}

uint64_t PieceCount(uint64_t fileSize) { return std::max<uint64_t>(1, (fileSize + PieceSize - 1) / PieceSize); }

TDeflatedPiece DeflatePiece(const std::string& path, uint64_t piece, bool last) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    const uint64_t start = piece * PieceSize;
    const uint64_t dictionary = std::min(start, DictionarySize);
    file.Seek(static_cast<int64_t>(start - dictionary), soBeginning);
    std::vector<uint8_t> input(dictionary + PieceSize);
    if (ReadUpTo(file, input.data(), dictionary) != dictionary) FileChanged(path);
    const std::size_t got = ReadUpTo(file, input.data() + dictionary, PieceSize);
    if (last ? !AtEnd(file) : got < PieceSize) FileChanged(path);
    RawDeflater deflater;
    deflater.SetDictionary(input.data(), dictionary);
    TDeflatedPiece result;
    result.Crc32 = AddCrc32(0, input.data() + dictionary, got);
    result.Size = got;
    deflater.Add(input.data() + dictionary, got, last ? Z_FINISH : Z_SYNC_FLUSH, result.Bytes);
    return result;
}

TPackedFile SealFile(const std::string& path, TDeflatedPiece& piece, const std::string& password) {
    TPackedFile packed;
    packed.Crc32 = piece.Crc32;
    packed.UncompressedSize = piece.Size;
    if (piece.Bytes.size() >= piece.Size) {
        packed.Method = zipformat::MethodStored;
        packed.Bytes = ReadStored(path, packed);
    } else {
        packed.Method = zipformat::MethodDeflated;
        packed.Bytes.reserve(zipformat::EncryptionHeaderSize + piece.Bytes.size());
        packed.Bytes.resize(zipformat::EncryptionHeaderSize);
        packed.Bytes.insert(packed.Bytes.end(), piece.Bytes.begin(), piece.Bytes.end());
        piece.Bytes = {};
    }
    TraditionalEncryptor encryptor(password);
    encryptor.EncryptHeader(packed.Bytes.data(), packed.Crc32);
    encryptor.EncryptBuffer(packed.Bytes.data() + zipformat::EncryptionHeaderSize,
                            packed.Bytes.size() - zipformat::EncryptionHeaderSize);
    return packed;
}

void PieceSum::Add(const TDeflatedPiece& piece) {
    crc32_ = static_cast<uint32_t>(crc32_combine(crc32_, piece.Crc32, static_cast<z_off_t>(piece.Size)));
    size_ += piece.Size;
    deflated_ += piece.Bytes.size();
}

}  // namespace zipwrite
