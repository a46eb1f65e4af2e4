// SHA-256 on Windows through CryptoAPI: a verify-only context of the AES provider (the one
// that knows CALG_SHA_256) and one hash object per digest.
#include "platform/Sha256.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>

#include "platform/Exceptions.h"

namespace platform {

namespace {

constexpr const char* NoSha256Text = "This system offers no SHA-256 (CryptoAPI's AES provider is missing).";
// CryptHashData takes a DWORD count; larger pieces go in slices.
constexpr std::size_t LargestSlice = 1u << 30;

}  // namespace

struct Sha256::State {
    HCRYPTPROV provider = 0;
    HCRYPTHASH hash = 0;
    ~State() {
        if (hash) CryptDestroyHash(hash);
        if (provider) CryptReleaseContext(provider, 0);
    }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    if (!CryptAcquireContextW(&state_->provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT) ||
        !CryptCreateHash(state_->provider, CALG_SHA_256, 0, 0, &state_->hash))
        throw EHashUnavailable(NoSha256Text);
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* bytes, std::size_t count) {
    const auto* from = static_cast<const BYTE*>(bytes);
    while (count > 0) {
        const std::size_t slice = std::min(count, LargestSlice);
        if (!CryptHashData(state_->hash, from, static_cast<DWORD>(slice), 0)) throw EHashUnavailable(NoSha256Text);
        from += slice;
        count -= slice;
    }
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    DWORD size = static_cast<DWORD>(digest.size());
    if (!CryptGetHashParam(state_->hash, HP_HASHVAL, digest.data(), &size, 0) || size != digest.size())
        throw EHashUnavailable(NoSha256Text);
    return digest;
}

}  // namespace platform
