// Secure random bytes on POSIX from the kernel's generator (getrandom).
#include "platform/SecureRandom.h"

#include <cerrno>

#include <sys/random.h>

namespace platform {

bool FillSecureRandom(uint8_t* buffer, std::size_t count) {
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(buffer + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace platform
