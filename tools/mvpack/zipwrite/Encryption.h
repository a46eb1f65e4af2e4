// Traditional PKWARE encryption of one entry: the keys start from the password, a 12-byte
// header (11 random bytes and a check byte) goes first, and every byte of the stored data
// follows through the same key stream.
#pragma once

#include "zip/decode/Crypt.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zipwrite {

class TraditionalEncryptor {
public:
    explicit TraditionalEncryptor(const std::string& password) { cipher_.InitCipherKeys(password); }

    // Writes the encrypted 12-byte header to header: 11 bytes from the system's secure random
    // source and, last, the high byte of the entry's CRC-32, which readers check the password
    // against. Raises std::runtime_error when the system gives no random bytes.
    void EncryptHeader(uint8_t* header, uint32_t crc32);
    // Encrypts in place; successive calls continue the one key stream.
    void EncryptBuffer(uint8_t* data, std::size_t count);

private:
    decode::TraditionalCipher cipher_;
};

}  // namespace zipwrite
