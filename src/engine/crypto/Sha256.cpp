/*
 * Hashes bytes or text with SHA-256, raw or as hexadecimal; the public overloads all end in one
 * helper.
 */
#include "engine/crypto/Sha256.h"

#include <openssl/sha.h>

namespace engine {

namespace {

// SHA256 writes exactly DigestSize bytes, so the buffer must have that size beforehand. Empty
// input is valid and has a digest too.
Bytes Digest(const void* data, std::size_t size) {
    Bytes digest(Sha256::DigestSize);
    SHA256(static_cast<const unsigned char*>(data), size, digest.data());
    return digest;
}

} // namespace

Bytes Sha256::Hash(const Bytes& data) {
    return Digest(data.data(), data.size());
}

Bytes Sha256::Hash(std::string_view text) {
    return Digest(text.data(), text.size());
}

std::string Sha256::Hex(const Bytes& data) {
    return ToHex(Hash(data));
}

std::string Sha256::Hex(std::string_view text) {
    return ToHex(Hash(text));
}

} // namespace engine
