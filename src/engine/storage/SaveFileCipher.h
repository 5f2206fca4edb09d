#pragma once

#include "engine/crypto/Bytes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

// The encrypted form of a save file: the magic "TRSF", a format version byte, a 16-byte salt, a 16-byte IV, then
// AES-256-CBC (PKCS#7) of the content under a key derived from the password and salt with PBKDF2-HMAC-SHA256.
// Format 2, written from now on, ends with an HMAC-SHA-256 tag over everything before it (encrypt-then-MAC) under a
// second key from the same derivation, so any damage is found before decryption; format 1 has no tag and still
// reads. Derived keys are kept in memory per password and salt, so a save costs one derivation per run, not per
// write.
class SaveFileCipher {
public:
    static constexpr std::size_t SaltSize = 16;
    static constexpr int Iterations = 10000;

    // A fresh random salt; empty when the random source fails.
    static Bytes NewSalt();
    // The salt of data in this format; empty when the data is not in it.
    static std::optional<Bytes> SaltOf(const Bytes& stored);

    // Encrypts under `salt` with a fresh IV; empty when the salt is not SaltSize bytes or a library call fails.
    static std::optional<Bytes> Encrypt(const Bytes& plain, std::string_view password, const Bytes& salt);
    // Decrypts over the cipher text in `stored`, so a large file is never copied, and answers the content there;
    // empty when the data is not in this format, is damaged or was encrypted under another password.
    static std::optional<std::span<const std::uint8_t>> Decrypt(Bytes& stored, std::string_view password);
};

} // namespace engine
