// An in-memory stream for the buffered-stream tests: it can refuse bytes beyond a capacity,
// like a full disk, and counts the calls it gets, so tests can tell whether the buffer in
// front of it went to it at all.
#pragma once

#include "platform/Stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

class MemoryStream : public TStream {
public:
    explicit MemoryStream(std::vector<uint8_t> bytes = {},
                          size_t capacity = std::numeric_limits<size_t>::max())
        : bytes_(std::move(bytes)), capacity_(capacity) {}

    int32_t Read(void* buffer, int32_t count) override {
        ++calls;
        const size_t available = position_ < bytes_.size() ? bytes_.size() - position_ : 0;
        const size_t n = std::min(available, static_cast<size_t>(std::max(count, 0)));
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return static_cast<int32_t>(n);
    }

    int32_t Write(const void* buffer, int32_t count) override {
        ++calls;
        const size_t room = position_ < capacity_ ? capacity_ - position_ : 0;
        const size_t n = std::min(room, static_cast<size_t>(std::max(count, 0)));
        if (bytes_.size() < position_ + n) bytes_.resize(position_ + n);
        if (n > 0) std::memcpy(bytes_.data() + position_, buffer, n);
        position_ += n;
        return static_cast<int32_t>(n);
    }

    int64_t Seek(int64_t offset, int origin) override {
        ++calls;
        const int64_t base = origin == soBeginning ? 0
                             : origin == soCurrent ? static_cast<int64_t>(position_)
                                                   : static_cast<int64_t>(bytes_.size());
        if (base + offset < 0) return -1;
        position_ = static_cast<size_t>(base + offset);
        return base + offset;
    }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    int calls = 0;

private:
    std::vector<uint8_t> bytes_;
    size_t capacity_;
    size_t position_ = 0;
};

// Bytes 0, 1, 2, ... 255, 0, 1, ... of the given length: every position is recognisable.
inline std::vector<uint8_t> CountingBytes(size_t length, uint8_t first = 0) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}
