// SHA-256 elsewhere than on Windows through OpenSSL's libcrypto (its EVP digest interface).
#include "platform/Sha256.h"

#include <openssl/evp.h>

#include "platform/Exceptions.h"

namespace platform {

namespace {

constexpr const char* NoSha256Text = "libcrypto offers no SHA-256.";

}  // namespace

// Owns one OpenSSL digest context and frees it on destruction. EVP_MD_CTX_new may return null,
// which the constructor checks before use.
struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    if (state_->context == nullptr || EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr) != 1)
        throw EHashUnavailable(NoSha256Text);
}

// Defaulted in this file, where State is a complete type, so the unique_ptr can destroy it.
Sha256::~Sha256() = default;

void Sha256::Add(const void* bytes, std::size_t count) {
    if (EVP_DigestUpdate(state_->context, bytes, count) != 1) throw EHashUnavailable(NoSha256Text);
}

Sha256Digest Sha256::Finish() {
    Sha256Digest digest{};
    unsigned int size = 0;
    // The length OpenSSL writes must equal the digest array's size exactly; a short or failed
    // result throws instead of returning a partly filled digest.
    if (EVP_DigestFinal_ex(state_->context, digest.data(), &size) != 1 || size != digest.size())
        throw EHashUnavailable(NoSha256Text);
    return digest;
}

}  // namespace platform
