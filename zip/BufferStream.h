// TS_BufferStream: an 8192-byte buffer in front of another stream, for reading and for
// writing; TLFNFileStream: the same on a file that it opens and owns. Every archive read and
// every extracted-file write goes through it.
#pragma once

#include "platform/FileStream.h"
#include "platform/Stream.h"

#include <cstdint>
#include <memory>
#include <string>

// Sees every read of a buffered stream from the stream beneath it: the bytes with the
// position they were read from, in the order of the reads.
class TReadObserver {
public:
    virtual ~TReadObserver() = default;
    virtual void BytesRead(int64_t position, const uint8_t* bytes, int32_t count) = 0;
};

class TS_BufferStream : public TStream {
public:
    enum BufferMode { Idle = 0, Reading = 1, Writing = 2 };
    static constexpr int32_t DefaultBufferSize = 8192;

    explicit TS_BufferStream(TStream& inner);
    // Writes pending bytes, ignoring a failure: call Close first where a failed final
    // write must be reported.
    ~TS_BufferStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    void PutBack(uint8_t byte);  // EStreamError "Putback overflow" at the start of the buffer
    // From now on every read from the inner stream is reported to observer (null: to nobody).
    void SetReadObserver(TReadObserver* observer) { observer_ = observer; }
    // Writes pending bytes; raises EWriteError when the inner stream does not take them all,
    // or did not take all of an earlier write (bytes that Write had already accepted).
    void Close();
    // The file beneath the buffer, when it is one (a file stream that the buffer owns).
    virtual TFileStream* FileBeneath() { return nullptr; }

protected:
    bool Refill();
    bool FlushPending();
    // FlushPending when there are pending bytes; false when the inner stream refused some.
    bool FlushWrites();

private:
    int32_t BufferedBytes() const;
    int64_t InnerPosition();
    int64_t LogicalPosition();
    int64_t EndPosition(int64_t current);
    bool MoveWithinReadAhead(int64_t target);
    void DropBuffer();
    void StartWriteBuffer();
    int32_t ReadInner(void* buffer, int32_t count);
    int32_t WriteInner(const void* buffer, int32_t count);
    int32_t WritePendingBytes();

    TStream& inner_;
    std::unique_ptr<uint8_t[]> buffer_;
    uint8_t* cursor_ = nullptr;  // null: nothing valid in the buffer
    uint8_t* limit_ = nullptr;
    // In reading: the first byte that PutBack may overwrite (the buffer's start after a
    // refill, the cursor after a seek within the read-ahead).
    uint8_t* putBackFloor_ = nullptr;
    bool readAheadChanged_ = false;  // a put-back made it differ from the inner stream
    int32_t bufferSize_ = DefaultBufferSize;
    BufferMode mode_ = Idle;
    int64_t innerPosition_ = -1;  // the inner stream's position as last seen; -1: ask it
    bool writeLost_ = false;      // some accepted bytes never reached the inner stream
    TReadObserver* observer_ = nullptr;
};

class TLFNFileStream : public TS_BufferStream {
public:
    // Raises the file stream's EFOpenError or EFCreateError when the file cannot be opened.
    TLFNFileStream(const std::string& fileName, uint16_t mode);
    ~TLFNFileStream() override;
    // The file underneath; move it only through this stream, which keeps track of its position.
    TFileStream& File() { return *file_; }
    TFileStream* FileBeneath() override { return file_.get(); }
    uint32_t DosFileTime() { return file_->DosFileTime(); }

private:
    explicit TLFNFileStream(std::unique_ptr<TFileStream> file);

    std::unique_ptr<TFileStream> file_;
};
