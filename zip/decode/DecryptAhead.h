// Decryption on a second core: while a decoder works through one chunk of an encrypted
// entry's compressed bytes, a worker thread decrypts the next chunk, which the input has
// already read. The cipher itself stays serial (each chunk continues the keys of the one
// before), so the worker takes one chunk at a time and the decoder waits for it only when
// it needs that chunk before the worker is done.
//
// One object serves one decoder state; its thread is started by the first chunk handed
// over and ends with the object.
#pragma once

#include "zip/decode/Crypt.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace decode {

class DecryptAhead {
public:
    DecryptAhead() = default;
    DecryptAhead(const DecryptAhead&) = delete;
    DecryptAhead& operator=(const DecryptAhead&) = delete;
    ~DecryptAhead();  // waits for the chunk in hand, then ends the thread

    // Hands over n bytes at data to be decrypted in place with keys, and returns at once.
    // data and keys belong to the worker until Wait returns; one chunk at a time.
    void Start(uint8_t* data, size_t n, TraditionalCipher& keys);
    // Returns once the chunk handed over last is decrypted (at once when there is none).
    void Wait();

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    uint8_t* data_ = nullptr;
    size_t count_ = 0;
    TraditionalCipher* keys_ = nullptr;
    bool pending_ = false;  // a chunk is handed over and not yet decrypted
    bool stopping_ = false;
    std::thread worker_;    // last: started after, and joined before, the fields above go
};

}  // namespace decode
