// Packing of one file: a first pass deflates it while taking its CRC-32; a file that does not
// shrink is read a second time into the entry as it is. The encryption header, whose check
// byte needs the CRC, is filled in front of the data last, and everything is encrypted in
// place. zlib does the Deflate work (raw Deflate, no zlib wrapper).
#include "PackFile.h"

#include "Encryption.h"
#include "ZipWriteFormat.h"
#include "platform/FileStream.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace zipwrite {

namespace {

constexpr int32_t ReadPieceSize = 1 << 20;
constexpr std::size_t OutputGrowth = 1 << 16;
constexpr int RawDeflateWindowBits = -MAX_WBITS;  // negative: no zlib header or trailer
constexpr int LargestMemLevel = 9;

// A zlib Deflate stream at the best compression, ended on destruction.
class RawDeflater {
public:
    RawDeflater() {
        if (deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, RawDeflateWindowBits, LargestMemLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib could not start a Deflate stream");
    }
    ~RawDeflater() { deflateEnd(&stream_); }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    // Compresses the piece onto the end of out (out[0, used) holds what came before).
    void Add(const uint8_t* data, std::size_t count, bool last, std::vector<uint8_t>& out, std::size_t& used) {
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(count);
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        int result;
        do {
            if (out.size() < used + OutputGrowth) out.resize(std::max(out.size() * 3 / 2, used + OutputGrowth));
            stream_.next_out = out.data() + used;
            stream_.avail_out = static_cast<uInt>(out.size() - used);
            result = deflate(&stream_, flush);
            used = out.size() - stream_.avail_out;
            if (result == Z_STREAM_ERROR) throw std::runtime_error("zlib failed while deflating");
        } while (stream_.avail_out == 0 || (last && result != Z_STREAM_END));
    }

private:
    z_stream stream_{};
};

uint32_t AddToCrc(uint32_t crc, const uint8_t* data, std::size_t count) {
    return static_cast<uint32_t>(crc32(crc, data, static_cast<uInt>(count)));
}

// The deflated data of the file behind room for the encryption header; sets the CRC and size.
std::vector<uint8_t> DeflateFile(const std::string& path, TPackedFile& packed) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    RawDeflater deflater;
    std::vector<uint8_t> piece(ReadPieceSize);
    std::vector<uint8_t> out;
    std::size_t used = zipformat::EncryptionHeaderSize;
    uint32_t crc = AddToCrc(0, nullptr, 0);
    uint64_t total = 0;
    for (;;) {
        const int32_t got = file.Read(piece.data(), ReadPieceSize);
        const bool last = got < ReadPieceSize;
        crc = AddToCrc(crc, piece.data(), static_cast<std::size_t>(got));
        total += static_cast<uint64_t>(got);
        if (total > LargestSize) throw std::runtime_error(path + ": larger than the 4 GiB an archive entry can hold");
        deflater.Add(piece.data(), static_cast<std::size_t>(got), last, out, used);
        if (last) break;
    }
    out.resize(used);
    packed.Crc32 = crc;
    packed.UncompressedSize = total;
    return out;
}

// The file's bytes as they are, behind room for the encryption header.
std::vector<uint8_t> ReadStored(const std::string& path, const TPackedFile& packed) {
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::vector<uint8_t> out(zipformat::EncryptionHeaderSize + packed.UncompressedSize);
    uint8_t* data = out.data() + zipformat::EncryptionHeaderSize;
    std::size_t done = 0;
    while (done < packed.UncompressedSize) {
        const auto want = static_cast<int32_t>(std::min<uint64_t>(ReadPieceSize, packed.UncompressedSize - done));
        const int32_t got = file.Read(data + done, want);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    uint8_t extra;
    if (done != packed.UncompressedSize || file.Read(&extra, 1) != 0 ||
        AddToCrc(AddToCrc(0, nullptr, 0), data, done) != packed.Crc32)
        throw std::runtime_error(path + ": the file changed while it was being packed");
    return out;
}

}  // namespace

TPackedFile PackFile(const std::string& path, const std::string& password) {
    TPackedFile packed;
    packed.Method = zipformat::MethodDeflated;
    packed.Bytes = DeflateFile(path, packed);
    if (packed.Bytes.size() - zipformat::EncryptionHeaderSize >= packed.UncompressedSize) {
        packed.Method = zipformat::MethodStored;
        packed.Bytes = ReadStored(path, packed);
    }
    TraditionalEncryptor encryptor(password);
    encryptor.EncryptHeader(packed.Bytes.data(), packed.Crc32);
    encryptor.EncryptBuffer(packed.Bytes.data() + zipformat::EncryptionHeaderSize,
                            packed.Bytes.size() - zipformat::EncryptionHeaderSize);
    return packed;
}

}  // namespace zipwrite
