// Bytes from the operating system's cryptographically secure random source, for values that
// must not be guessable (the random part of an encryption header).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Fills the whole buffer; false when the system could not deliver.
bool FillSecureRandom(uint8_t* buffer, std::size_t count);

}  // namespace platform
