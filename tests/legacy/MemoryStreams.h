// In-memory streams for the decoder tests: the compressed bytes of one entry as the archive
// input, and a growing byte vector as the entry's destination.
#pragma once

#include "platform/Stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class MemoryInput : public TStream {
public:
    explicit MemoryInput(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    int32_t Read(void* buffer, int32_t count) override {
        int64_t available = static_cast<int64_t>(bytes_.size()) - position_;
        int32_t n = static_cast<int32_t>(std::clamp<int64_t>(available, 0, count));
        if (n > 0) std::memcpy(buffer, bytes_.data() + position_, n);
        position_ += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, int origin) override {
        position_ = Origin(origin) + offset;
        return position_;
    }

private:
    int64_t Origin(int origin) const {
        if (origin == soCurrent) return position_;
        if (origin == soEnd) return static_cast<int64_t>(bytes_.size());
        return 0;
    }
    const std::vector<uint8_t>& bytes_;
    int64_t position_ = 0;
};

// Append-only: the position is always the end of what was written.
class MemoryOutput : public TStream {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void* buffer, int32_t count) override {
        const uint8_t* p = static_cast<const uint8_t*>(buffer);
        bytes.insert(bytes.end(), p, p + count);
        writes.push_back(count);
        return count;
    }
    int64_t Seek(int64_t, int) override { return static_cast<int64_t>(bytes.size()); }

    std::vector<uint8_t> bytes;
    std::vector<int32_t> writes;  // the size of every write, in order
};
