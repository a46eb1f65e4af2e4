// Packs the payload's files on all cores while one consumer takes the results in path order.
// Workers start files in path order and run ahead of the consumer by a bounded amount of
// packed bytes, so memory stays bounded and the result does not depend on the core count.
#pragma once

#include "PayloadTree.h"
#include "zipwrite/PackFile.h"

#include <condition_variable>
#include <exception>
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
    struct Slot {
        std::optional<zipwrite::TPackedFile> packed;
        std::string failure;
        bool done = false;
    };

    void Work();
    bool MayStart() const;  // under the lock

    const std::vector<TPayloadItem>& items_;
    const std::string password_;
    std::vector<Slot> slots_;
    std::size_t nextToStart_ = 0;
    std::size_t nextToTake_ = 0;
    std::size_t heldBytes_ = 0;  // packed and not yet taken
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::thread> workers_;
};
