/*
 * Fills a buffer from OpenSSL's random generator, or logs the failure and returns nothing.
 */
#include "engine/crypto/SecureRandom.h"

#include "engine/core/Log.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <climits>

namespace engine {

// The return type needs `engine::` because inside the class `Bytes` names this method.
engine::Bytes SecureRandom::Bytes(std::size_t n) {
    if (n == 0) {
        return {};
    }
    engine::Bytes random(n);
    if (n > INT_MAX || RAND_bytes(random.data(), static_cast<int>(n)) != 1) {
        Log::Error("secure random source failed for {} bytes (OpenSSL error {})", n, ERR_get_error());
        return {};
    }
    return random;
}

} // namespace engine
