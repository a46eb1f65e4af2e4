// The helpers around the system's SHA-256 that are the same everywhere.
#include "platform/Sha256.h"

namespace platform {

Sha256Digest Sha256Of(std::string_view bytes) {
    Sha256 hash;
    hash.Add(bytes.data(), bytes.size());
    return hash.Finish();
}

std::string Sha256Hex(const Sha256Digest& digest) {
    constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

}  // namespace platform
