// Packs the payload's files on all cores while one consumer takes the results in path order.
// The work comes in pieces (zipwrite::PieceSize bytes of a file), so that a large file keeps
// every core busy too. Workers start pieces in path order and run ahead of the consumer by a
// bounded number of pieces, so memory stays flat whatever the size of the files; where the
// pieces fall depends on the file sizes alone, so the result does not depend on the core count.
#pragma once

#include "PayloadTree.h"
#include "zipwrite/PackFile.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// One piece of the payload's files, in path order.
struct TPoolPiece {
    std::size_t Item = 0;  // index into the items
    bool Last = false;     // the file's last piece
    // A file of one piece comes sealed, a piece of a larger file deflated and not encrypted.
    std::optional<zipwrite::TPackedFile> Sealed;
    zipwrite::TDeflatedPiece Deflated;
};

class PackingPool {
public:
    PackingPool(const std::vector<TPayloadItem>& items, const std::string& password, unsigned threads);
    ~PackingPool();  // stops the workers and waits for them
    PackingPool(const PackingPool&) = delete;
    PackingPool& operator=(const PackingPool&) = delete;

    // Waits for the next piece of the files in path order (folders have none) and hands it
    // over; raises EBadInput, naming the file, when it could not be packed.
    TPoolPiece Take();

private:
    struct Piece {
        std::size_t item;
        uint64_t number;
        bool last;
    };
    struct Slot {
        std::size_t item = 0;
        std::optional<TPoolPiece> result;
        std::string failure;
    };

    void Work();
    bool NextPiece(Piece& piece) const;  // under the lock: the piece to start next, if any
    TPoolPiece Pack(const Piece& piece) const;

    const std::vector<TPayloadItem>& items_;
    const std::string password_;
    const uint64_t lookAhead_;    // pieces started and not yet taken, at most
    std::size_t startItem_ = 0;   // the next piece to start: its file
    uint64_t startNumber_ = 0;    // and its number within the file
    uint64_t started_ = 0;        // pieces started so far, in path order
    uint64_t taken_ = 0;          // pieces taken by the consumer
    std::map<uint64_t, Slot> done_;  // finished pieces not yet taken, by their place in path order
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};
