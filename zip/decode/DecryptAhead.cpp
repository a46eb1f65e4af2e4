// The worker of DecryptAhead: it sleeps until a chunk is handed over, decrypts it, and says
// so. A mutex and one condition variable carry both directions; a chunk is 16000 bytes, so
// the hand-over costs little beside the decryption of it.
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

void DecryptAhead::Start(uint8_t* data, size_t n, TraditionalCipher& keys) {
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            keys.DecryptBuffer(data, n);  // no thread to be had: the work is done here
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        data_ = data;
        count_ = n;
        keys_ = &keys;
        pending_ = true;
    }
    changed_.notify_all();
}

void DecryptAhead::Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !pending_; });
}

void DecryptAhead::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return pending_ || stopping_; });
        if (pending_) {
            uint8_t* data = data_;
            const size_t n = count_;
            TraditionalCipher* keys = keys_;
            lock.unlock();
            keys->DecryptBuffer(data, n);
            lock.lock();
            pending_ = false;
            changed_.notify_all();
            continue;
        }
        return;  // stopping, with nothing in hand
    }
}

}  // namespace decode
