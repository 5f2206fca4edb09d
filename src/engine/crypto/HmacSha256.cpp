/*
 * Computes HMAC-SHA-256 tags through OpenSSL and verifies a tag by computing it again.
 */
#include "engine/crypto/HmacSha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <climits>

namespace engine {

std::optional<Bytes> HmacSha256::Tag(const Bytes& key, std::span<const std::uint8_t> data) {
    // OpenSSL takes the key length as an int.
    if (key.size() > INT_MAX) {
        return std::nullopt;
    }
    Bytes tag(TagSize);
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), tag.data(), &length) ==
            nullptr ||
        length != TagSize) {
        return std::nullopt;
    }
    return tag;
}

bool HmacSha256::Verify(const Bytes& key, std::span<const std::uint8_t> data, std::span<const std::uint8_t> tag) {
    std::optional<Bytes> expected = Tag(key, data);
    // The size test must come before the comparison, which reads TagSize bytes from both sides
    // whatever their length.
    return expected && tag.size() == TagSize && CRYPTO_memcmp(expected->data(), tag.data(), TagSize) == 0;
}

} // namespace engine
