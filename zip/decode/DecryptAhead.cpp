// The worker of DecryptAhead: it sleeps while the queue is empty, decrypts the chunks in
// order, and counts each one done. A mutex and one condition variable carry both
// directions; a chunk is 16000 bytes, so the hand-over costs little beside its decryption.
#include "zip/decode/DecryptAhead.h"

#include <system_error>

namespace decode {

DecryptAhead::~DecryptAhead() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

uint64_t DecryptAhead::Queue(uint8_t* data, size_t n, TraditionalCipher& keys) {
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            // No thread to be had: the work is done here (nothing is queued before it).
            keys.DecryptBuffer(data, n);
            std::lock_guard<std::mutex> lock(mutex_);
            ++decrypted_;
            return queued_++;
        }
    }
    uint64_t number = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_.push_back({data, n, &keys});
        number = queued_++;
    }
    changed_.notify_all();
    return number;
}

void DecryptAhead::WaitFor(uint64_t chunk) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this, chunk] { return decrypted_ > chunk; });
}

void DecryptAhead::WaitForAll() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return decrypted_ == queued_; });
}

void DecryptAhead::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) return;  // stopping, with nothing queued
        const Chunk chunk = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        chunk.keys->DecryptBuffer(chunk.data, chunk.count);
        lock.lock();
        ++decrypted_;
        changed_.notify_all();
    }
}

}  // namespace decode
