// The decoders' shared plumbing: one work area per extraction run, the compressed-byte
// source (refill from the archive, decryption, continuation onto the next part of a spanned
// set), the two bit readers, and the output path (size limit, CRC-32, progress).
//
// Every decoder is a plain function on a DecodeState. Damaged data never raises: a decoder
// stops early or produces wrong bytes, and the CRC comparison of the caller reports it.
// Only the errors of the input and output raise (premature end, output larger than the
// stated size, a refused next part, stream errors).
#pragma once

#include "platform/Stream.h"
#include "zip/decode/Crypt.h"
#include "zip/decode/DecryptAhead.h"

#include <cstdint>
#include <memory>

namespace decode {

constexpr int32_t WindowSize = 32768;        // history of Deflate and Implode
constexpr int32_t WindowBlockSize = 32780;   // the history plus room for Shrink's tables
// Inflate's linear history (InflateHistory.h): the history, a decode area of this many more
// histories, and room for what a match copy writes past its end.
constexpr int32_t InflateDecodeAreaHistories = 4;
constexpr int32_t InflateAreaSize = (1 + InflateDecodeAreaHistories) * WindowSize + 512;
constexpr int32_t WindowAllocationSize = InflateAreaSize > WindowBlockSize ? InflateAreaSize : WindowBlockSize;
constexpr int32_t InBufferSize = 16000;      // compressed bytes read at a time
constexpr int32_t OutBufferSize = 16000;     // decoded bytes written at a time

// What the decoders need from the component that runs them.
class DecodeHost {
public:
    virtual ~DecodeHost() = default;
    // Before every refill of the input buffer: let the user interface breathe (the host
    // decides whether it pumps messages at all).
    virtual void BeforeRefill() = 0;
    // The input ran short. Switch to the next part of a spanned set and return its stream,
    // positioned at its start; nullptr when the archive is not spanned (the caller then
    // raises "Premature end of file reached"). May raise EUserCanceled.
    virtual TStream* NextPart() = 0;
    // After every chunk written to the output: progress events. count is the chunk,
    // bytesWritten the entry's total so far.
    virtual void ChunkWritten(int32_t count, int64_t bytesWritten) = 0;
};

struct DecodeState {
    DecodeState();  // allocates Window, InBuffer and OutBuffer once for the run
    DecodeState(const DecodeState&) = delete;
    DecodeState& operator=(const DecodeState&) = delete;

    // Prepares for one entry: counters, bit buffer, CRC preset, output pointer. The input
    // stream must be positioned at the entry's first data byte (after the encryption header).
    void ResetForEntry(TStream* input, TStream* output, uint64_t compressedSize,
                       uint64_t uncompressedSize, bool encrypted);

    // --- input --------------------------------------------------------------------------
    // Next compressed byte of the entry; false at the end of its data (b unchanged).
    bool NextInputByte(uint8_t& b) {
        if (BytesLeft <= 0) {
            --BytesLeft;
            return false;
        }
        --BytesLeft;
        if (InCount == 0 && !RefillInput()) return false;
        b = *InPos++;
        --InCount;
        return true;
    }
    // Byte-fed reader of Shrink and Reduce.
    void RefillBitBuffer();
    uint32_t TakeBits(int n);  // 1 to 13 bits, least significant first
    // Bit reader of the Huffman decoders (Deflate, Implode): the decoder holds buffer and
    // count; past the end of the data copies of LastByte are shifted in.
    void EnsureBits(int n, uint32_t& buffer, uint32_t& count) {
        while (count < static_cast<uint32_t>(n)) {
            uint8_t b = static_cast<uint8_t>(LastByte);
            if (NextInputByte(b)) LastByte = b;
            buffer |= static_cast<uint32_t>(LastByte) << count;
            count += 8;
        }
    }
    static void DropBits(int n, uint32_t& buffer, uint32_t& count) {
        buffer >>= n;
        count -= n;
    }
    // True once a decoder has asked for far more bytes than the entry holds: only damaged
    // data does that, and a decoder that sees it stops (no decoder loops on filler bits).
    bool OverranInput() const { return BytesLeft < -InputOverrunLimit; }

    // --- output -------------------------------------------------------------------------
    void PutOutputByte(uint8_t b) {
        *OutPos++ = b;
        if (++OutCount == OutBufferSize) FlushOutput();
    }
    void CopyWindowToOutput(int32_t n);            // the first n bytes of Window
    void CopyToOutput(const uint8_t* data, int32_t n);
    // One chunk (16000 bytes, or fewer as an entry's last) written from where it is, with
    // the checks, CRC and progress of FlushOutput; nothing may be pending in OutBuffer.
    void WriteOutputChunk(const uint8_t* data, int32_t count);
    // Writes the pending bytes; raises EBiggerThanUncompressed when they would pass the
    // entry's stated size (they are then neither written nor counted in the CRC) and
    // EWriteError when the output does not take them all.
    void FlushOutput();
    // Implode and Reduce have no end of their own: they stop at the stated size. Stopping
    // there with more compressed bytes unread than a bit reader holds, the data goes on past
    // the stated size: EBiggerThanUncompressed, as the output check raises for the others.
    void CheckNothingPastStatedSize() const;

    // --- the work area (one per run) ----------------------------------------------------
    std::unique_ptr<uint8_t[]> Window;     // WindowAllocationSize bytes
    std::unique_ptr<uint8_t[]> InBuffer;   // InBufferSize + 1 bytes
    std::unique_ptr<uint8_t[]> OutBuffer;  // OutBufferSize + 1 bytes

    uint16_t InCount = 0;        // bytes of InBuffer not yet delivered
    const uint8_t* InPos = nullptr;
    uint16_t OutCount = 0;       // bytes pending in OutBuffer
    uint8_t* OutPos = nullptr;   // always OutBuffer + OutCount
    int64_t BytesLeft = 0;       // compressed bytes not yet delivered; goes below 0 past the end
    int64_t BytesWritten = 0;    // bytes of the entry written to the output
    int64_t ExpectedSize = 0;    // the entry's stated uncompressed size
    uint32_t BitBuffer = 0;      // Shrink and Reduce reader
    uint16_t BitCount = 0;
    bool InputEnded = false;     // RefillBitBuffer got not one byte
    uint16_t LastByte = 0;       // last byte given to EnsureBits: the filler past the end

    // --- the entry ----------------------------------------------------------------------
    TStream* Input = nullptr;    // the archive part being read
    TStream* Output = nullptr;   // the entry's destination
    uint64_t CompressedSize = 0; // compressed bytes still to be read from the archive file
    uint64_t UncompressedSize = 0;
    bool Encrypted = false;
    TraditionalCipher Keys;      // the cipher state of an encrypted entry
    uint32_t RunningCRC = 0xFFFFFFFF;
    DecodeHost* Host = nullptr;
    // An encrypted entry's next chunks are read at a refill and decrypted on a second core
    // while the decoder works through the one it was given (off: all on this thread). The
    // reading still happens at refills, on this thread, and only within the current part,
    // so a spanned set switches parts exactly when it would without it.
    bool DecryptOnSecondCore = false;

    static constexpr int32_t InputOverrunLimit = 64;
    // The compressed bytes that a decoder's bit reader may have taken in and not used.
    static constexpr int32_t BitReaderSlack = 8;

private:
    bool RefillInput();  // the refill of NextInputByte; false when nothing came
    // Reads n bytes into dest, continuing on the next part of a spanned set; raises
    // EFatalUnzipError "Premature end of file reached" when the archive ends.
    void ReadCompressed(uint8_t* dest, int32_t n);
    // The chunks after the one just given to the decoder: read them now and queue them for
    // decryption on the second core, when that is on and the current part holds each
    // whole chunk, up to AheadDepth chunks ahead.
    bool MayReadAhead();
    void StartReadAhead();
    // Waits for the chunks still being decrypted and forgets them (the next entry, a new
    // encryption header).
    void DropReadAhead();

    static constexpr int AheadDepth = 16;  // about 2 ms of decryption in hand
    struct AheadChunk {
        std::unique_ptr<uint8_t[]> buffer;  // InBufferSize + 1 bytes, made on first use
        int32_t count = 0;
        uint64_t number = 0;                // in the worker's queue
    };
    AheadChunk AheadChunks[AheadDepth];     // a ring: AheadCount chunks from AheadFirst on
    int AheadFirst = 0;
    int AheadCount = 0;
    int64_t PartBytesLeft = -1;             // bytes of Input after what was read; -1: not known
    std::unique_ptr<DecryptAhead> Ahead;    // last: its thread ends before the buffers go

    friend void DecodeStored(DecodeState& state);
    friend uint8_t CheckEncryptionHeader(DecodeState& state, const std::string& password);
};

// Percentage of done in total: 0 when total <= 0, rounded half to even, at most 100.
int Percent(int64_t done, int64_t total);

// The decoders, one per compression method.
void DecodeStored(DecodeState& state);    // method 0
void DecodeDeflated(DecodeState& state);  // method 8
// Method 8 with a 32-bit bit buffer: DecodeDeflated of a 32-bit build, here for the tests of
// the others.
void DecodeDeflatedWith32BitBuffer(DecodeState& state);
void DecodeShrunk(DecodeState& state);    // method 1
void DecodeReduced(DecodeState& state, int factor);  // methods 2 to 5: factor 1 to 4
void DecodeImploded(DecodeState& state, uint16_t bitFlag);  // method 6

// Reads the 12-byte encryption header at the input's position, takes 12 from
// CompressedSize, initialises the keys from the password and returns the last decrypted
// header byte (the check byte).
uint8_t CheckEncryptionHeader(DecodeState& state, const std::string& password);

}  // namespace decode
