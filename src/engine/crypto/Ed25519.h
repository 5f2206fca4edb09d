#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Ed25519 signatures over OpenSSL, with keys in PEM form (PKCS#8 private, SubjectPublicKeyInfo public).
class Ed25519 {
public:
    static constexpr std::size_t SignatureSize = 64;

    // The message's signature; empty when the key is not an Ed25519 private key.
    static std::optional<Bytes> Sign(std::string_view privateKeyPem, std::span<const std::uint8_t> message);
    // The public key of a private key, as PEM; empty when the key does not load.
    static std::optional<std::string> PublicKeyOf(std::string_view privateKeyPem);
    // The signature is the key's over the message; false for a key that does not load or a signature of
    // another size.
    static bool Verify(std::string_view publicKeyPem, std::span<const std::uint8_t> message,
                       std::span<const std::uint8_t> signature);
};

} // namespace engine
