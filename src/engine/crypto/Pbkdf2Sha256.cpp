/*
 * Derives key bytes from a password by handing checked arguments to OpenSSL's PBKDF2.
 */
#include "engine/crypto/Pbkdf2Sha256.h"

#include <openssl/evp.h>

#include <climits>

namespace engine {

Bytes Pbkdf2Sha256(std::string_view password, const Bytes& salt, int iterations, std::size_t length) {
    // OpenSSL takes all these sizes as int, so larger ones are refused before the casts, and
    // before `length` bytes are allocated.
    if (iterations < 1 || length == 0 || length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX) {
        return {};
    }
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), static_cast<int>(length),
                          key.data()) != 1) {
        return {};
    }
    return key;
}

} // namespace engine
