// The decoders' shared input and output: refilling and decrypting the compressed bytes
// (continuing onto the next part of a spanned set), the byte-fed bit reader of Shrink and
// Reduce, the checked and CRC-counted output path, and the two decoders that are nothing but
// this plumbing: the stored copy and the check of the encryption header.
#include "zip/decode/DecodeState.h"

#include "zip/ZipExceptions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace decode {
namespace {

constexpr int32_t EncryptionHeaderSize = 12;
constexpr int RefillBitBufferBelow = 25;  // RefillBitBuffer stops at 25 bits or more

const char* const PrematureEndMessage = "Premature end of file reached";
const char* const BiggerThanUncompressedMessage = "File is larger than uncompressed size!";
const char* const ShortWriteMessage = "Stream write error";

int32_t NextChunkSize(uint64_t bytesStillInFile, int32_t bufferSize) {
    return static_cast<int32_t>(std::min<uint64_t>(bytesStillInFile, static_cast<uint64_t>(bufferSize)));
}

}  // namespace

DecodeState::DecodeState()
    : Window(std::make_unique<uint8_t[]>(WindowAllocationSize)),
      InBuffer(std::make_unique<uint8_t[]>(InBufferSize + 1)),
      OutBuffer(std::make_unique<uint8_t[]>(OutBufferSize + 1)),
      InPos(InBuffer.get()),
      OutPos(OutBuffer.get()) {}

void DecodeState::ResetForEntry(TStream* input, TStream* output, uint64_t compressedSize,
                                uint64_t uncompressedSize, bool encrypted) {
    DropReadAhead();
    Input = input;
    Output = output;
    CompressedSize = compressedSize;
    UncompressedSize = uncompressedSize;
    Encrypted = encrypted;

    InCount = 0;
    InPos = InBuffer.get();
    OutCount = 0;
    OutPos = OutBuffer.get();
    BytesLeft = static_cast<int64_t>(std::min<uint64_t>(compressedSize, INT64_MAX));
    BytesWritten = 0;
    ExpectedSize = static_cast<int64_t>(std::min<uint64_t>(uncompressedSize, INT64_MAX));
    BitBuffer = 0;
    BitCount = 0;
    InputEnded = false;
    // The Huffman filler of an entry whose data is empty: a fixed value, so that what a
    // damaged entry decodes to does not depend on the entry extracted before it.
    LastByte = 0;
    RunningCRC = 0xFFFFFFFF;
}

// --- input -------------------------------------------------------------------------------

void DecodeState::ReadCompressed(uint8_t* dest, int32_t n) {
    int32_t got = std::max(Input->Read(dest, n), 0);
    if (got < n) PartBytesLeft = -1;  // the part ends here, or another one follows
    while (got < n) {
        TStream* nextPart = Host ? Host->NextPart() : nullptr;
        if (nextPart == nullptr) throw EFatalUnzipError(PrematureEndMessage);
        Input = nextPart;
        got += std::max(Input->Read(dest + got, n - got), 0);
    }
    if (PartBytesLeft >= 0) PartBytesLeft -= n;
}

bool DecodeState::RefillInput() {
    if (Host) Host->BeforeRefill();
    int32_t n = 0;
    if (AheadCount > 0) {
        // Read at an earlier refill and decrypted meanwhile; its buffer takes the place of
        // InBuffer, whose bytes are used up.
        AheadChunk& chunk = AheadChunks[AheadFirst];
        Ahead->WaitFor(chunk.number);
        std::swap(InBuffer, chunk.buffer);
        n = chunk.count;
        AheadFirst = (AheadFirst + 1) % AheadDepth;
        --AheadCount;
    } else {
        n = NextChunkSize(CompressedSize, InBufferSize);
        CompressedSize -= static_cast<uint64_t>(n);
        ReadCompressed(InBuffer.get(), n);
        if (Encrypted) Keys.DecryptBuffer(InBuffer.get(), static_cast<size_t>(n));
    }
    InCount = static_cast<uint16_t>(n);
    InPos = InBuffer.get();
    while (AheadCount < AheadDepth && MayReadAhead()) StartReadAhead();
    return n > 0;
}

bool DecodeState::MayReadAhead() {
    if (!Encrypted || !DecryptOnSecondCore || CompressedSize == 0) return false;
    if (PartBytesLeft < 0) PartBytesLeft = Input->Size() - Input->Position();
    return PartBytesLeft >= NextChunkSize(CompressedSize, InBufferSize);
}

void DecodeState::StartReadAhead() {
    AheadChunk& chunk = AheadChunks[(AheadFirst + AheadCount) % AheadDepth];
    if (!chunk.buffer) chunk.buffer = std::make_unique<uint8_t[]>(InBufferSize + 1);
    if (!Ahead) Ahead = std::make_unique<DecryptAhead>();
    chunk.count = NextChunkSize(CompressedSize, InBufferSize);
    CompressedSize -= static_cast<uint64_t>(chunk.count);
    ReadCompressed(chunk.buffer.get(), chunk.count);
    chunk.number = Ahead->Queue(chunk.buffer.get(), static_cast<size_t>(chunk.count), Keys);
    ++AheadCount;
}

void DecodeState::DropReadAhead() {
    if (Ahead) Ahead->WaitForAll();
    AheadFirst = 0;
    AheadCount = 0;
    PartBytesLeft = -1;
}

void DecodeState::RefillBitBuffer() {
    InputEnded = true;
    uint8_t b = 0;
    while (BitCount < RefillBitBufferBelow && NextInputByte(b)) {
        BitBuffer |= static_cast<uint32_t>(b) << BitCount;
        BitCount += 8;
        InputEnded = false;
    }
}

uint32_t DecodeState::TakeBits(int n) {
    if (n > BitCount) RefillBitBuffer();
    uint32_t value = BitBuffer & ((1u << n) - 1);
    BitBuffer >>= n;
    BitCount = BitCount > n ? static_cast<uint16_t>(BitCount - n) : 0;
    return value;
}

// --- output ------------------------------------------------------------------------------

// One chunk to the destination: the size check first, then the write, the CRC and progress.
static void WriteChunk(DecodeState& s, const uint8_t* data, int32_t count) {
    if (static_cast<uint64_t>(s.Output->Position()) + static_cast<uint64_t>(count) > s.UncompressedSize)
        throw EBiggerThanUncompressed(BiggerThanUncompressedMessage);
    if (s.Output->Write(data, count) != count) throw EWriteError(ShortWriteMessage);
    s.RunningCRC = AddToCRC(s.RunningCRC, data, static_cast<size_t>(count));
    s.BytesWritten += count;
    if (s.Host) s.Host->ChunkWritten(count, s.BytesWritten);
}

void DecodeState::FlushOutput() {
    if (OutCount == 0) return;
    WriteChunk(*this, OutBuffer.get(), OutCount);
    OutCount = 0;
    OutPos = OutBuffer.get();
}

void DecodeState::CheckNothingPastStatedSize() const {
    if (BytesWritten == ExpectedSize && BytesLeft > BitReaderSlack)
        throw EBiggerThanUncompressed(BiggerThanUncompressedMessage);
}

void DecodeState::CopyToOutput(const uint8_t* data, int32_t n) {
    while (n > 0) {
        if (OutCount == 0 && n >= OutBufferSize) {
            // A whole chunk with nothing pending: write it from where it is.
            WriteChunk(*this, data, OutBufferSize);
            data += OutBufferSize;
            n -= OutBufferSize;
            continue;
        }
        int32_t piece = std::min(n, OutBufferSize - OutCount);
        std::memcpy(OutPos, data, static_cast<size_t>(piece));
        OutPos += piece;
        OutCount = static_cast<uint16_t>(OutCount + piece);
        data += piece;
        n -= piece;
        if (OutCount == OutBufferSize) FlushOutput();
    }
}

void DecodeState::WriteOutputChunk(const uint8_t* data, int32_t count) { WriteChunk(*this, data, count); }

void DecodeState::CopyWindowToOutput(int32_t n) { CopyToOutput(Window.get(), n); }

// --- the decoders of this file -----------------------------------------------------------

void DecodeStored(DecodeState& state) {
    // The compressed bytes are the data: they go from the archive straight into OutBuffer.
    while (state.CompressedSize > 0) {
        int32_t n = NextChunkSize(state.CompressedSize, OutBufferSize);
        state.ReadCompressed(state.OutBuffer.get(), n);
        if (state.Encrypted) state.Keys.DecryptBuffer(state.OutBuffer.get(), static_cast<size_t>(n));
        state.CompressedSize -= static_cast<uint64_t>(n);
        state.OutCount = static_cast<uint16_t>(n);
        state.OutPos = state.OutBuffer.get() + n;
        state.FlushOutput();
    }
}

uint8_t CheckEncryptionHeader(DecodeState& state, const std::string& password) {
    uint8_t header[EncryptionHeaderSize];
    state.DropReadAhead();  // the keys are the worker's until its chunk is done
    state.ReadCompressed(header, EncryptionHeaderSize);
    // A damaged entry may state fewer compressed bytes than the header alone: it then has
    // no data at all, rather than a count that wraps around to four gigabytes.
    state.CompressedSize = state.CompressedSize >= EncryptionHeaderSize
                               ? state.CompressedSize - EncryptionHeaderSize
                               : 0;
    state.Keys.InitCipherKeys(password);
    state.Keys.DecryptBuffer(header, EncryptionHeaderSize);
    return header[EncryptionHeaderSize - 1];
}

// --- progress ----------------------------------------------------------------------------

int Percent(int64_t done, int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    int64_t scaled = done * 100;
    int64_t quotient = scaled / total;
    int64_t twiceRemainder = (scaled % total) * 2;
    if (twiceRemainder > total || (twiceRemainder == total && (quotient & 1) != 0)) ++quotient;
    return static_cast<int>(quotient);
}

}  // namespace decode
