// The encrypting direction of the traditional cipher: each byte is combined with the key
// stream, and the keys then advance with the plain byte, as the reader's decryption expects.
#include "Encryption.h"

#include "platform/SecureRandom.h"
#include "zip/ZipRecords.h"

#include <stdexcept>

namespace zipwrite {

void TraditionalEncryptor::EncryptHeader(uint8_t* header, uint32_t crc32) {
    constexpr int randomBytes = zipformat::EncryptionHeaderSize - 1;
    if (!platform::FillSecureRandom(header, randomBytes))
        throw std::runtime_error("the system's secure random source failed");
    header[randomBytes] = static_cast<uint8_t>(crc32 >> 24);
    EncryptBuffer(header, zipformat::EncryptionHeaderSize);
}

void TraditionalEncryptor::EncryptBuffer(uint8_t* data, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const uint8_t plain = data[i];
        data[i] = plain ^ cipher_.NextKeystreamByte();
        cipher_.UpdateCipherKeys(plain);
    }
}

}  // namespace zipwrite
