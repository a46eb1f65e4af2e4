// A SHA-256 digest computed on a second core: the thread that adds bytes only copies them
// into one of a few buffers, and a worker thread feeds the filled buffers to the system's
// SHA-256 (platform/Sha256.h) in the order they were filled. The payload check uses it so
// that hashing a part runs alongside the component's reading and decoding of it, instead of
// adding its time to theirs (CryptoAPI's SHA-256 under Wine is about as slow as inflating).
//
// The buffers form a ring: the n-th buffer handed to the worker is buffer n modulo their
// number. The adding thread fills the next buffer once the worker has hashed what it held
// before, and waits only when every buffer is full or being hashed; so the memory stays at
// BufferCount * BufferSize, and a slow digest slows the reader rather than growing a queue.
// The digest is that of the bytes in the order they were added, as if hashed on one thread.
//
// The worker starts with the first filled buffer and ends in Finish or with the object; when
// no thread can be had, or the machine has no core to spare for it, the bytes are hashed
// where they are added.
#pragma once

#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Sha256.h"

class TBackgroundSha256 {
public:
    static constexpr std::size_t BufferSize = 512 * 1024;
    static constexpr int BufferCount = 4;

    // Whether a worker pays on this machine: the adding thread and the component's
    // decryption ahead of it take a core each, so the worker needs a third. On two cores it
    // only took turns with them, and a demo installation under Wine became 5 % slower.
    static bool MachineHasCoreToSpare();

    // useWorker false: every byte is hashed where it is added. Raises EHashUnavailable
    // (platform/Exceptions.h) when the system offers no SHA-256.
    explicit TBackgroundSha256(bool useWorker = MachineHasCoreToSpare());
    TBackgroundSha256(const TBackgroundSha256&) = delete;
    TBackgroundSha256& operator=(const TBackgroundSha256&) = delete;
    // Ends the worker without hashing what still waits for it (the digest is not wanted).
    ~TBackgroundSha256();

    // Copies the bytes to be hashed after those added before; waits while every buffer is
    // full. One thread adds and finishes.
    void Add(const uint8_t* bytes, std::size_t count);
    // Waits until everything added is hashed, ends the worker and gives the digest. Raises
    // EHashUnavailable when the system's SHA-256 failed on the way. Nothing is added after.
    platform::Sha256Digest Finish();

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> bytes;
        std::size_t count = 0;
    };

    Buffer& Filling() { return buffers_[handedOver_ % BufferCount]; }
    void WaitForFreeBuffer();
    void HandOver();
    bool StartWorker();
    void Run();
    void HashBuffer(Buffer& buffer);

    // Hashed by the worker while it runs, and by the adding thread before it starts, after it
    // ended, or when there is none.
    platform::Sha256 hash_;
    // Buffer handedOver_ % BufferCount is being filled by the adding thread; those from
    // hashed_ to handedOver_ (modulo the count) belong to the worker until it counts them in
    // hashed_. Both counters only grow, and the worker takes the buffers in order.
    std::array<Buffer, BufferCount> buffers_;
    std::mutex mutex_;
    std::condition_variable changed_;  // a buffer was handed over or hashed, or stopping_ set
    uint64_t handedOver_ = 0;          // written by the adding thread under mutex_
    uint64_t hashed_ = 0;              // written by the worker under mutex_
    bool stopping_ = false;            // no more buffers come: end when the ring is empty
    bool abandoned_ = false;           // end at once, leaving what waits unhashed
    std::exception_ptr failure_;       // the worker's first failure of the SHA-256, for Finish
    bool noThread_ = false;            // no worker wanted, or none could be started: hash in Add
    std::thread worker_;               // last: started after, and joined before, the fields above go
};
