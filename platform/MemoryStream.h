// TMemoryStream: a stream over a growable block of memory, for reading and writing. Tests
// and tools use it where a file would only be in the way: as a decoder's input, as the
// destination of extracted bytes, or as a whole archive held in memory.
#pragma once

#include "platform/Stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<uint8_t> data) : data_(std::move(data)) {}

    int32_t Read(void* buffer, int32_t count) override {
        if (count <= 0 || position_ >= Length()) return 0;
        int32_t n = static_cast<int32_t>(std::min<int64_t>(count, Length() - position_));
        std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
        position_ += n;
        return n;
    }

    // Writing past the end grows the block (a gap left by a seek reads as zeros).
    int32_t Write(const void* buffer, int32_t count) override {
        if (count <= 0) return 0;
        size_t end = static_cast<size_t>(position_) + static_cast<size_t>(count);
        if (end > data_.size()) data_.resize(end);
        std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
        position_ += count;
        return count;
    }

    // A position before the start is taken as the start.
    int64_t Seek(int64_t offset, int origin) override {
        int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position_ : Length();
        position_ = std::max<int64_t>(base + offset, 0);
        return position_;
    }

    const std::vector<uint8_t>& Data() const { return data_; }
    std::vector<uint8_t>& Data() { return data_; }
    void Clear() {
        data_.clear();
        position_ = 0;
    }

private:
    int64_t Length() const { return static_cast<int64_t>(data_.size()); }

    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};
