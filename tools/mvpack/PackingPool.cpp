// The workers of the packing pool. Each takes the next piece in path order as long as the
// packed bytes waiting for the consumer stay below the look-ahead limit; pieces of the file
// the consumer waits for may always start. The worker that finishes a file's last missing
// piece joins the pieces into the entry. After a failure no new piece starts: every piece
// before it has started already, so the consumer reaches the failure in path order.
#include "PackingPool.h"

#include "PackErrors.h"

#include <new>

namespace {

constexpr std::size_t LookAheadBytes = 64u << 20;
// A packed file is held in memory until it is written, which a 32-bit process may not manage
// for a file of a few hundred megabytes and more.
constexpr const char* OutOfMemory = "not enough memory to hold the packed file";

}  // namespace

PackingPool::PackingPool(const std::vector<TPayloadItem>& items, const std::string& password, unsigned threads)
    : items_(items), password_(password), slots_(items.size()) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].IsFolder) continue;
        const uint64_t count = zipwrite::PieceCount(items[i].Facts.Size);
        slots_[i].pieces.resize(count);
        slots_[i].piecesLeft = count;
        for (uint64_t n = 0; n < count; ++n) work_.push_back({i, n, n + 1 == count});
    }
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
    return nextToStart_ < work_.size() && (heldBytes_ < LookAheadBytes || work_[nextToStart_].item <= nextToTake_);
}

void PackingPool::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || nextToStart_ >= work_.size() || MayStart(); });
        if (stopping_ || nextToStart_ >= work_.size()) return;
        const Piece piece = work_[nextToStart_++];
        lock.unlock();
        zipwrite::TDeflatedPiece result;
        std::string failure;
        try {
            result = zipwrite::DeflatePiece(items_[piece.item].SourcePath, piece.number, piece.last);
        } catch (const std::bad_alloc&) {
            failure = OutOfMemory;
        } catch (const std::exception& e) {
            failure = e.what();
        }
        lock.lock();
        Finish(piece, std::move(result), std::move(failure), lock);
    }
}

void PackingPool::Finish(const Piece& piece, zipwrite::TDeflatedPiece result, std::string failure,
                         std::unique_lock<std::mutex>& lock) {
    Slot& slot = slots_[piece.item];
    if (slot.done) return;  // the file failed already
    if (!failure.empty()) {
        Fail(slot, std::move(failure));
        return;
    }
    heldBytes_ += result.Bytes.size();
    slot.pieces[piece.number] = std::move(result);
    if (--slot.piecesLeft > 0) return;
    // The file's last piece: join them outside the lock (no other worker touches the slot now).
    const std::size_t pieceBytes = PieceBytes(slot);
    lock.unlock();
    std::optional<zipwrite::TPackedFile> packed;
    try {
        packed = zipwrite::JoinPieces(items_[piece.item].SourcePath, slot.pieces, password_);
    } catch (const std::bad_alloc&) {
        failure = OutOfMemory;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    lock.lock();
    heldBytes_ -= pieceBytes;
    slot.pieces.clear();
    if (!packed) return Fail(slot, std::move(failure));
    heldBytes_ += packed->Bytes.size();
    slot.packed = std::move(packed);
    slot.done = true;
    changed_.notify_all();
}

std::size_t PackingPool::PieceBytes(const Slot& slot) {
    std::size_t bytes = 0;
    for (const zipwrite::TDeflatedPiece& piece : slot.pieces) bytes += piece.Bytes.size();
    return bytes;
}

// A file that cannot be packed is done at once, with pieces still unstarted: nothing after
// it starts any more, and the consumer learns of it when it reaches the file.
void PackingPool::Fail(Slot& slot, std::string failure) {
    heldBytes_ -= PieceBytes(slot);
    slot.pieces.clear();
    slot.failure = std::move(failure);
    slot.done = true;
    stopping_ = true;
    changed_.notify_all();
}

zipwrite::TPackedFile PackingPool::Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    nextToTake_ = index;
    changed_.notify_all();
    changed_.wait(lock, [&] { return slots_[index].done; });
    Slot& slot = slots_[index];
    if (!slot.failure.empty()) throw EBadInput(items_[index].SourcePath + ": cannot be packed: " + slot.failure);
    heldBytes_ -= slot.packed->Bytes.size();
    zipwrite::TPackedFile packed = std::move(*slot.packed);
    slot.packed.reset();
    changed_.notify_all();
    return packed;
}
