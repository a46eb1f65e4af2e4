// SHA-256 (FIPS 180-4) from the operating system's own cryptography: CryptoAPI on Windows
// (the AES provider, which every Windows since XP SP3 has, through advapi32 that the
// programs import anyway, so no program gains a DLL that an older system lacks), OpenSSL's
// libcrypto elsewhere. The distribution's record of its payload holds these digests.
//
// The implementations live in a library of their own (mv_sha256), so that only the programs
// that hash link the system's cryptography.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t Sha256DigestSize = 32;
using Sha256Digest = std::array<uint8_t, Sha256DigestSize>;

// One digest, fed in pieces. Raises EHashUnavailable (platform/Exceptions.h) when the system
// offers no SHA-256.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Add(const void* bytes, std::size_t count);
    // The digest of everything added; the object takes nothing more afterwards.
    Sha256Digest Finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

Sha256Digest Sha256Of(std::string_view bytes);
// The digest as 64 lowercase hexadecimal digits, as sha256sum prints it.
std::string Sha256Hex(const Sha256Digest& digest);

}  // namespace platform
