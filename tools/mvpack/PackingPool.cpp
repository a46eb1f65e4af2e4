// The workers of the packing pool. Each takes the next piece in path order as long as fewer
// than the look-ahead are waiting for the consumer or under way; the piece the consumer waits
// for may always start. A file of one piece is sealed by its worker (its CRC is known there);
// pieces of a larger file go to the consumer as they are. After a failure no new piece
// starts: every piece before it has started already, so the consumer reaches the failure in
// path order.
#include "PackingPool.h"

#include "PackErrors.h"

#include <new>

namespace {

// Pieces that each worker may run ahead of the consumer: a piece holds at most about
// zipwrite::PieceSize bytes, so this bounds the memory per core.
constexpr uint64_t LookAheadPerWorker = 4;
constexpr const char* OutOfMemory = "not enough memory to pack the file";

}  // namespace

PackingPool::PackingPool(const std::vector<TPayloadItem>& items, const std::string& password, unsigned threads)
    : items_(items), password_(password), lookAhead_(LookAheadPerWorker * std::max(threads, 1u)) {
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

bool PackingPool::NextPiece(Piece& piece) const {
    std::size_t item = startItem_;
    while (item < items_.size() && items_[item].IsFolder) ++item;
    if (item >= items_.size()) return false;
    const uint64_t count = zipwrite::PieceCount(items_[item].Facts.Size);
    piece = {item, startNumber_, startNumber_ + 1 == count};
    return true;
}

TPoolPiece PackingPool::Pack(const Piece& piece) const {
    const TPayloadItem& item = items_[piece.item];
    TPoolPiece result;
    result.Item = piece.item;
    result.Last = piece.last;
    result.Deflated = zipwrite::DeflatePiece(item.SourcePath, piece.number, piece.last);
    if (piece.number == 0 && piece.last) result.Sealed = zipwrite::SealFile(item.SourcePath, result.Deflated, password_);
    return result;
}

void PackingPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] {
            Piece next;
            return stopping_ || !NextPiece(next) || started_ - taken_ < lookAhead_;
        });
        Piece piece;
        if (stopping_ || !NextPiece(piece)) return;
        const uint64_t place = started_++;
        startItem_ = piece.item;
        startNumber_ = piece.last ? 0 : piece.number + 1;
        if (piece.last) ++startItem_;
        lock.unlock();
        Slot slot;
        slot.item = piece.item;
        try {
            slot.result = Pack(piece);
        } catch (const std::bad_alloc&) {
            slot.failure = OutOfMemory;
        } catch (const std::exception& e) {
            slot.failure = e.what();
        }
        lock.lock();
        if (!slot.failure.empty()) stopping_ = true;  // nothing after the failed piece starts any more
        done_[place] = std::move(slot);
        changed_.notify_all();
    }
}

TPoolPiece PackingPool::Take() {
    std::unique_lock lock(mutex_);
    const uint64_t place = taken_;
    changed_.wait(lock, [&] { return done_.count(place) > 0; });
    Slot slot = std::move(done_[place]);
    done_.erase(place);
    ++taken_;
    changed_.notify_all();
    if (!slot.failure.empty()) throw EBadInput(items_[slot.item].SourcePath + ": cannot be packed: " + slot.failure);
    return std::move(*slot.result);
}
