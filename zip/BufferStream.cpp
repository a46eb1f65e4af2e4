// The buffered stream. One buffer serves reading (read-ahead between cursor and limit) and
// writing (pending bytes between buffer start and cursor); the logical position is the inner
// stream's position corrected by what the buffer holds. The inner position is remembered
// rather than asked for, so Position costs no call to the system. Reads and writes of a
// whole buffer or more that find the buffer empty go straight to the inner stream. A seek
// to a byte that the read-ahead holds moves the cursor there: the jump from an entry's
// local header to its data then costs neither a seek nor a second read of the same bytes.
#include "zip/BufferStream.h"

#include "platform/Exceptions.h"
#include "zip/StringResource.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kWriteErrorText[] = "Stream write error";

int32_t NonNegative(int32_t count) { return count < 0 ? 0 : count; }

}  // namespace

TS_BufferStream::TS_BufferStream(TStream& inner)
    : inner_(inner), buffer_(std::make_unique<uint8_t[]>(DefaultBufferSize)) {}

TS_BufferStream::~TS_BufferStream() { FlushWrites(); }

// ---- reading -------------------------------------------------------------------------------

int32_t TS_BufferStream::Read(void* buffer, int32_t count) {
    if (mode_ == Writing) FlushPending();
    auto* into = static_cast<uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        if (BufferedBytes() == 0) {
            if (count - done >= bufferSize_) {
                DropBuffer();
                done += ReadInner(into + done, count - done);
                break;
            }
            if (!Refill()) break;
        }
        const int32_t piece = std::min(count - done, BufferedBytes());
        std::memcpy(into + done, cursor_, static_cast<size_t>(piece));
        cursor_ += piece;
        done += piece;
    }
    return done;
}

bool TS_BufferStream::Refill() {
    const int32_t got = ReadInner(buffer_.get(), bufferSize_);
    if (got == 0) {
        DropBuffer();
        return false;
    }
    cursor_ = buffer_.get();
    limit_ = cursor_ + got;
    putBackFloor_ = cursor_;
    readAheadChanged_ = false;
    mode_ = Reading;
    return true;
}

// A put-back reaches no further back than the last refill or the last seek, as if every seek
// had dropped the buffer.
void TS_BufferStream::PutBack(uint8_t byte) {
    const uint8_t* floor = mode_ == Reading ? putBackFloor_ : buffer_.get();
    if (cursor_ == nullptr || cursor_ <= floor) {
        throw EStreamError(LoadResourceString(kStreamMessageTable, smPutbackOverflow));
    }
    --cursor_;
    *cursor_ = byte;
    readAheadChanged_ = true;
}

// ---- writing -------------------------------------------------------------------------------

int32_t TS_BufferStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    if (mode_ == Reading) {
        if (cursor_ != limit_) innerPosition_ = inner_.Seek(LogicalPosition(), soBeginning);
        DropBuffer();
    }
    if (mode_ != Writing) StartWriteBuffer();

    const auto* from = static_cast<const uint8_t*>(buffer);
    int32_t earlierPending = static_cast<int32_t>(cursor_ - buffer_.get());  // of earlier calls
    int32_t done = 0;
    while (done < count) {
        if (cursor_ == buffer_.get() && count - done >= bufferSize_) {
            done += WriteInner(from + done, count - done);
            break;
        }
        const int32_t piece = std::min(count - done, static_cast<int32_t>(limit_ - cursor_));
        std::memcpy(cursor_, from + done, static_cast<size_t>(piece));
        cursor_ += piece;
        done += piece;
        if (cursor_ < limit_) break;

        const int32_t pending = bufferSize_;
        const int32_t put = WritePendingBytes();
        if (put < pending) {
            // Only the bytes of this call that reached the inner stream count as accepted.
            const int32_t flushedBefore = done - (pending - earlierPending);
            return flushedBefore + std::max(0, put - earlierPending);
        }
        earlierPending = 0;
        StartWriteBuffer();
    }
    if (cursor_ > buffer_.get()) {
        mode_ = Writing;
    } else {
        DropBuffer();
    }
    return done;
}

bool TS_BufferStream::FlushPending() {
    const int32_t pending = static_cast<int32_t>(cursor_ - buffer_.get());
    return WritePendingBytes() == pending;
}

bool TS_BufferStream::FlushWrites() { return mode_ != Writing || FlushPending(); }

void TS_BufferStream::Close() {
    FlushWrites();
    if (writeLost_) throw EWriteError(kWriteErrorText);
}

// Writes the pending bytes and empties the buffer, whatever the inner stream took.
int32_t TS_BufferStream::WritePendingBytes() {
    const int32_t pending = static_cast<int32_t>(cursor_ - buffer_.get());
    const int32_t put = WriteInner(buffer_.get(), pending);
    DropBuffer();
    return put;
}

void TS_BufferStream::StartWriteBuffer() {
    cursor_ = buffer_.get();
    limit_ = cursor_ + bufferSize_;
}

// ---- positioning ---------------------------------------------------------------------------

int64_t TS_BufferStream::Seek(int64_t offset, int origin) {
    const int64_t current = LogicalPosition();
    int64_t target = 0;
    switch (origin) {
    case soBeginning: target = offset; break;
    case soCurrent: target = current + offset; break;
    case soEnd: target = EndPosition(current) - (offset < 0 ? -offset : offset); break;
    default:
        throw Exception(FormatResourceString(kStreamMessageTable, smInvalidSeekOrigin, origin));
    }
    if (target == current || MoveWithinReadAhead(target)) return target;

    if (mode_ == Writing && !FlushPending()) {
        throw EStreamError(LoadResourceString(kStreamMessageTable, smSeekError));
    }
    DropBuffer();
    innerPosition_ = inner_.Seek(target, soBeginning);
    return innerPosition_;
}

// Reading with the buffer as the inner stream gave it: a target from the buffer's first byte
// up to the inner position becomes the cursor (at the inner position: the buffer is used up,
// and the next read refills from there).
bool TS_BufferStream::MoveWithinReadAhead(int64_t target) {
    if (mode_ != Reading || readAheadChanged_) return false;
    const int64_t end = InnerPosition();
    if (target > end || target < end - (limit_ - buffer_.get())) return false;
    cursor_ = limit_ - (end - target);
    putBackFloor_ = cursor_;
    return true;
}

// The logical end: the inner stream's size, or further when pending bytes extend the file.
int64_t TS_BufferStream::EndPosition(int64_t current) {
    const int64_t innerSize = inner_.Size();
    return std::max(current, innerSize);
}

int64_t TS_BufferStream::LogicalPosition() {
    switch (mode_) {
    case Reading: return InnerPosition() - (limit_ - cursor_);
    case Writing: return InnerPosition() + (cursor_ - buffer_.get());
    default: return InnerPosition();
    }
}

int64_t TS_BufferStream::InnerPosition() {
    if (innerPosition_ < 0) innerPosition_ = inner_.Seek(0, soCurrent);
    return innerPosition_;
}

// ---- the buffer and the inner stream -------------------------------------------------------

int32_t TS_BufferStream::BufferedBytes() const {
    return mode_ == Reading ? static_cast<int32_t>(limit_ - cursor_) : 0;
}

void TS_BufferStream::DropBuffer() {
    cursor_ = nullptr;
    limit_ = nullptr;
    putBackFloor_ = nullptr;
    readAheadChanged_ = false;
    mode_ = Idle;
}

int32_t TS_BufferStream::ReadInner(void* buffer, int32_t count) {
    const int64_t from = observer_ ? InnerPosition() : 0;
    const int32_t got = NonNegative(inner_.Read(buffer, count));
    if (innerPosition_ >= 0) innerPosition_ += got;
    if (observer_ && got > 0) observer_->BytesRead(from, static_cast<const uint8_t*>(buffer), got);
    return got;
}

int32_t TS_BufferStream::WriteInner(const void* buffer, int32_t count) {
    const int32_t put = NonNegative(inner_.Write(buffer, count));
    if (innerPosition_ >= 0) innerPosition_ += put;
    if (put < count) writeLost_ = true;
    return put;
}

// ---- the file stream -----------------------------------------------------------------------

TLFNFileStream::TLFNFileStream(const std::string& fileName, uint16_t mode)
    : TLFNFileStream(std::make_unique<TFileStream>(fileName, mode)) {}

TLFNFileStream::TLFNFileStream(std::unique_ptr<TFileStream> file)
    : TS_BufferStream(*file), file_(std::move(file)) {}

// The last pending bytes go to the file before the file closes.
TLFNFileStream::~TLFNFileStream() { FlushWrites(); }
