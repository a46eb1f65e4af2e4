// Decryption on a second core: while a decoder works through one chunk of an encrypted
// entry's compressed bytes, a worker thread decrypts the chunks after it, which the input
// has already read. The cipher itself stays serial (each chunk continues the keys of the one
// before), so the worker takes the chunks one by one in the order they were queued. Several
// chunks wait in the queue, so that neither side sleeps on the other at every chunk: the
// worker goes on while the decoder's thread is being woken, and the other way round.
//
// One object serves one decoder state; its thread is started by the first chunk queued and
// ends with the object.
#pragma once

#include "zip/decode/Crypt.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace decode {

class DecryptAhead {
public:
    DecryptAhead() = default;
    DecryptAhead(const DecryptAhead&) = delete;
    DecryptAhead& operator=(const DecryptAhead&) = delete;
    ~DecryptAhead();  // waits for the queued chunks, then ends the thread

    // Queues n bytes at data to be decrypted in place with keys, after the chunks queued
    // before; returns the chunk's number for WaitFor. data and keys belong to the worker
    // until WaitFor of this chunk (or WaitForAll) returns.
    uint64_t Queue(uint8_t* data, size_t n, TraditionalCipher& keys);
    // Returns once chunk number `chunk` is decrypted.
    void WaitFor(uint64_t chunk);
    // Returns once every queued chunk is decrypted.
    void WaitForAll();

private:
    struct Chunk {
        uint8_t* data;
        size_t count;
        TraditionalCipher* keys;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Chunk> waiting_;  // queued, not yet taken by the worker
    uint64_t queued_ = 0;        // chunks queued so far
    uint64_t decrypted_ = 0;     // chunks decrypted so far (they are done in order)
    bool stopping_ = false;
    std::thread worker_;         // last: started after, and joined before, the fields above go
};

}  // namespace decode
