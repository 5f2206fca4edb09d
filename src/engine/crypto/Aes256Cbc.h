#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// AES-256 in CBC mode with PKCS#7 padding. Every failure (wrong key or IV size, bad padding, a library error) is
// an empty result; nothing throws.
class Aes256Cbc {
public:
    static constexpr std::size_t KeySize = 32;
    static constexpr std::size_t IvSize = 16;
    static constexpr std::size_t BlockSize = 16;

    static std::optional<Bytes> Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv);
    static std::optional<Bytes> Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv);
    // Decrypts `data` over itself, for large content that need not be copied; answers the length of the plain text,
    // which starts where `data` does. On failure `data` holds no useful content.
    static std::optional<std::size_t> DecryptInPlace(std::span<std::uint8_t> data, const Bytes& key, const Bytes& iv);
};

} // namespace engine
