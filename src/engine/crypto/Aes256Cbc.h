#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <optional>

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
};

} // namespace engine
