/*
 * Makes random secrets and the hashes by which they are later recognised, so a secret itself need
 * not be stored.
 */
#include "server/Secrets.h"

#include "engine/crypto/SecureRandom.h"
#include "engine/crypto/Sha256.h"

#include <openssl/crypto.h>

#include <stdexcept>

namespace backend {

namespace {
constexpr std::size_t SecretBytes = 32;
}

std::string Secrets::New() {
    const engine::Bytes random = engine::SecureRandom::Bytes(SecretBytes);
    // A short result counts as failure too.
    if (random.size() != SecretBytes) {
        throw std::runtime_error("the random source failed: no secret issued");
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : random) {
        // High half first: byte 0xAF becomes "af", so 32 bytes give 64 digits.
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string Secrets::Hash(std::string_view secret) {
    return engine::Sha256::Hex(secret);
}

bool Secrets::SameHash(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both, so the lengths must match first.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace backend
