// Secure random bytes on Windows from the system's preferred generator (BCryptGenRandom).
#include "platform/SecureRandom.h"

#include <windows.h>
#include <bcrypt.h>

#include <algorithm>

namespace platform {

bool FillSecureRandom(uint8_t* buffer, std::size_t count) {
    constexpr std::size_t largestRequest = 1 << 20;
    while (count > 0) {
        const auto take = static_cast<ULONG>(std::min(count, largestRequest));
        if (BCryptGenRandom(nullptr, buffer, take, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
        buffer += take;
        count -= take;
    }
    return true;
}

}  // namespace platform
