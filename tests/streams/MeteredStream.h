// The inner stream of the buffered-stream tests: a memory stream that can refuse bytes
// beyond a capacity, like a full disk, and counts the calls it gets, so tests can tell
// whether the buffer in front of it went to it at all.
#pragma once

#include "platform/MemoryStream.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

class MeteredStream : public TMemoryStream {
public:
    explicit MeteredStream(std::vector<uint8_t> bytes = {},
                           size_t capacity = std::numeric_limits<size_t>::max())
        : TMemoryStream(std::move(bytes)), capacity_(capacity) {}

    int32_t Read(void* buffer, int32_t count) override {
        ++calls;
        return TMemoryStream::Read(buffer, count);
    }

    int32_t Write(const void* buffer, int32_t count) override {
        ++calls;
        const auto position = static_cast<size_t>(TMemoryStream::Seek(0, soCurrent));
        const size_t room = position < capacity_ ? capacity_ - position : 0;
        const size_t taken = std::min(room, static_cast<size_t>(std::max(count, 0)));
        return TMemoryStream::Write(buffer, static_cast<int32_t>(taken));
    }

    int64_t Seek(int64_t offset, int origin) override {
        ++calls;
        return TMemoryStream::Seek(offset, origin);
    }

    const std::vector<uint8_t>& Bytes() const { return Data(); }
    int calls = 0;

private:
    size_t capacity_;
};

// Bytes 0, 1, 2, ... 255, 0, 1, ... of the given length: every position is recognisable.
inline std::vector<uint8_t> CountingBytes(size_t length, uint8_t first = 0) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(first + i);
    return bytes;
}
