// The workers of the packing pool. Each takes the next file in path order (folders need no
// packing) as long as the packed bytes waiting for the consumer stay below the look-ahead
// limit; the file the consumer waits for may always start. After a failure no new file
// starts: every file before it has started already, so the consumer reaches the failure.
#include "PackingPool.h"

#include "PackErrors.h"

namespace {

constexpr std::size_t LookAheadBytes = 64u << 20;

}  // namespace

PackingPool::PackingPool(const std::vector<TPayloadItem>& items, const std::string& password, unsigned threads)
    : items_(items), password_(password), slots_(items.size()) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) workers_.emplace_back([this] { Work(); });
}

PackingPool::~PackingPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

bool PackingPool::MayStart() const {
    return nextToStart_ < items_.size() && (heldBytes_ < LookAheadBytes || nextToStart_ <= nextToTake_);
}

void PackingPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || nextToStart_ >= items_.size() || MayStart(); });
        if (stopping_ || nextToStart_ >= items_.size()) return;
        const std::size_t index = nextToStart_++;
        if (items_[index].IsFolder) continue;
        lock.unlock();
        Slot result;
        try {
            result.packed = zipwrite::PackFile(items_[index].SourcePath, password_);
        } catch (const std::exception& e) {
            result.failure = e.what();
        }
        lock.lock();
        if (result.packed) heldBytes_ += result.packed->Bytes.size();
        if (!result.failure.empty()) stopping_ = true;
        result.done = true;
        slots_[index] = std::move(result);
        changed_.notify_all();
    }
}

zipwrite::TPackedFile PackingPool::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    nextToTake_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return slots_[index].done; });
    Slot slot = std::move(slots_[index]);
    if (!slot.failure.empty()) throw EBadInput(items_[index].SourcePath + ": cannot be packed: " + slot.failure);
    heldBytes_ -= slot.packed->Bytes.size();
    changed_.notify_all();
    return std::move(*slot.packed);
}
