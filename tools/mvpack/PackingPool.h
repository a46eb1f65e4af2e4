// Packs the payload's files on all cores while one consumer takes the results in path order.
// The work comes in pieces (zipwrite::PieceSize bytes of a file), so that a large file keeps
// every core busy too. Workers start pieces in path order and run ahead of the consumer by
// a bounded amount of packed bytes, so memory stays bounded; where the pieces fall depends
// on the file sizes alone, so the result does not depend on the core count.
#pragma once

#include "PayloadTree.h"
#include "zipwrite/PackFile.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class PackingPool {
public:
    PackingPool(const std::vector<TPayloadItem>& items, const std::string& password, unsigned threads);
    ~PackingPool();  // stops the workers and waits for them
    PackingPool(const PackingPool&) = delete;
    PackingPool& operator=(const PackingPool&) = delete;

    // Waits for the file at index (taken in increasing order) and hands over its packed
    // entry; raises EBadInput, naming the file, when it could not be packed.
    zipwrite::TPackedFile Take(std::size_t index);

private:
    struct Piece {
        std::size_t item;
        uint64_t number;
        bool last;
    };
    struct Slot {
        std::vector<zipwrite::TDeflatedPiece> pieces;
        uint64_t piecesLeft = 0;
        std::optional<zipwrite::TPackedFile> packed;
        std::string failure;
        bool done = false;
    };

    void Work();
    bool MayStart() const;  // under the lock
    void Finish(const Piece& piece, zipwrite::TDeflatedPiece result, std::string failure,
                std::unique_lock<std::mutex>& lock);
    void Fail(Slot& slot, std::string failure);  // under the lock
    static std::size_t PieceBytes(const Slot& slot);

    const std::vector<TPayloadItem>& items_;
    const std::string password_;
    std::vector<Piece> work_;
    std::vector<Slot> slots_;
    std::size_t nextToStart_ = 0;  // in work_
    std::size_t nextToTake_ = 0;   // in items_
    std::size_t heldBytes_ = 0;    // packed and not yet taken
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};
