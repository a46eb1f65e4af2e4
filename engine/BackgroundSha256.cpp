// The ring of TBackgroundSha256: the adding thread fills a buffer, hands it over by counting
// it in handedOver_, and goes on into the next one as soon as the worker has counted that one
// hashed. A mutex and one condition variable carry both directions; a buffer is half a
// megabyte, so a hand-over costs nothing beside hashing it.
#include "engine/BackgroundSha256.h"

#include <algorithm>
#include <cstring>
#include <system_error>

bool TBackgroundSha256::MachineHasCoreToSpare() { return std::thread::hardware_concurrency() >= 3; }

TBackgroundSha256::TBackgroundSha256(bool useWorker) : noThread_(!useWorker) {}

TBackgroundSha256::~TBackgroundSha256() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        abandoned_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

void TBackgroundSha256::Add(const uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        Buffer& buffer = Filling();
        if (!buffer.bytes) buffer.bytes = std::make_unique<uint8_t[]>(BufferSize);
        const std::size_t piece = std::min(count, BufferSize - buffer.count);
        std::memcpy(buffer.bytes.get() + buffer.count, bytes, piece);
        buffer.count += piece;
        bytes += piece;
        count -= piece;
        if (buffer.count == BufferSize) HandOver();
    }
}

platform::Sha256Digest TBackgroundSha256::Finish() {
    Buffer& last = Filling();
    if (worker_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (last.count > 0) ++handedOver_;
            stopping_ = true;
        }
        changed_.notify_all();
        worker_.join();
        if (failure_) std::rethrow_exception(failure_);
    } else if (last.count > 0) {
        hash_.Add(last.bytes.get(), last.count);
        last.count = 0;
    }
    return hash_.Finish();
}

// Gives the full buffer to the worker and returns once the next one is free to fill. Without
// a worker the buffer is hashed here and filled again.
void TBackgroundSha256::HandOver() {
    if (noThread_ || (!worker_.joinable() && !StartWorker())) {
        Buffer& buffer = Filling();
        hash_.Add(buffer.bytes.get(), buffer.count);
        buffer.count = 0;
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    ++handedOver_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return handedOver_ - hashed_ < BufferCount; });
}

bool TBackgroundSha256::StartWorker() {
    try {
        worker_ = std::thread([this] { Run(); });
        return true;
    } catch (const std::system_error&) {
        noThread_ = true;
        return false;
    }
}

void TBackgroundSha256::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return hashed_ < handedOver_ || stopping_; });
        if (abandoned_ || hashed_ == handedOver_) return;
        Buffer& buffer = buffers_[hashed_ % BufferCount];
        lock.unlock();
        HashBuffer(buffer);
        lock.lock();
        ++hashed_;
        changed_.notify_all();
    }
}

// On the worker: a failure of the system's SHA-256 is kept for Finish, and the buffers after
// it are only counted, so that the adding thread never waits for a worker that gave up.
void TBackgroundSha256::HashBuffer(Buffer& buffer) {
    if (!failure_) {
        try {
            hash_.Add(buffer.bytes.get(), buffer.count);
        } catch (...) {
            failure_ = std::current_exception();
        }
    }
    buffer.count = 0;
}
