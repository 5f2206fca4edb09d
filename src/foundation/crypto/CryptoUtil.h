#pragma once

#include "engine/crypto/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace OstrelLib::Utils {

// The symmetric cipher the game and its backend share for small text payloads: AES-256-CBC with PKCS#7 over the
// UTF-8 text, a key that is the SHA-256 of the shared passphrase (the NetSettings "secret"), an all-zero IV, and
// standard Base64 on the wire. The fixed IV is part of the protocol, so equal texts give equal ciphertexts.
// Main thread only. An empty text stands for null: it is never enciphered.
class CryptoUtil {
public:
    // Null for an empty text, a missing passphrase or any failure.
    static std::optional<std::string> Encrypt(std::string_view toEncrypt);
    // Null for an empty text, a missing passphrase, or a ciphertext that is not Base64, not whole blocks, badly
    // padded or not UTF-8 once deciphered.
    static std::optional<std::string> Decrypt(std::string_view encrypted);

    static std::optional<std::string> EncryptString(std::string_view plainText, const engine::Bytes& key,
                                                    const engine::Bytes& iv);
    static std::optional<std::string> DecryptString(std::string_view cipherText, const engine::Bytes& key,
                                                    const engine::Bytes& iv);
    static engine::Bytes PassphraseToSHA256(std::string_view passphrase);

    // Null for an empty text.
    static std::optional<std::string> ToBase64(std::string_view str);
    // The UTF-8 text the Base64 encodes; the input unchanged when it is not Base64 or does not decode to UTF-8
    // (a plain account number such as "12345678" is valid Base64 of bytes that are not text).
    static std::string FromBase64(std::string_view base64Str);

private:
    // The key from the passphrase setting; null while the setting is empty.
    static const engine::Bytes* Key();

    static inline const engine::Bytes iv = engine::Bytes(16, 0);
    static inline std::optional<engine::Bytes> key;
    static inline std::string keySecret; // the passphrase `key` was made from
};

} // namespace OstrelLib::Utils
