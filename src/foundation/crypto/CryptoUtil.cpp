/*
 * Enciphers and deciphers short texts and converts them to and from Base64. Encrypt and Decrypt
 * take the cached key from Key and pass it with the fixed IV to EncryptString and DecryptString,
 * which run the chain of bytes, AES and Base64 in either direction. Decoded bytes go through
 * Utf8Text, so they become a string only if they are valid UTF-8. Failures travel as empty
 * optionals, except in FromBase64, which falls back to its input.
 */
#include "foundation/crypto/CryptoUtil.h"

#include "engine/core/Log.h"
#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Sha256.h"
#include "foundation/net/NetSettings.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace OstrelLib::Utils {

namespace {

// What a lead byte tells about its sequence: the total length in bytes, the smallest code point
// that length may encode, and the payload bits in the lead itself.
struct SequenceStart {
    std::size_t length;
    std::uint32_t minimum; // smaller code points would be overlong
    std::uint32_t bits;
};

// Sorts by the high bits: 0xxxxxxx stands alone, 110xxxxx starts two bytes, 1110xxxx three and
// 11110xxx four. A continuation byte (10xxxxxx) or anything from 0xF8 up can't start a sequence
// and gives nullopt.
std::optional<SequenceStart> ReadLead(std::uint8_t lead) {
    if (lead < 0x80) {
        return SequenceStart{1, 0, lead};
    }
    if ((lead & 0xE0) == 0xC0) {
        return SequenceStart{2, 0x80, lead & 0x1Fu};
    }
    if ((lead & 0xF0) == 0xE0) {
        return SequenceStart{3, 0x800, lead & 0x0Fu};
    }
    if ((lead & 0xF8) == 0xF0) {
        return SequenceStart{4, 0x10000, lead & 0x07u};
    }
    return std::nullopt;
}

// Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF.
bool IsUtf8(const engine::Bytes& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto start = ReadLead(bytes[i]);
        // Checking the length before the inner loop rejects a sequence cut off at the end instead
        // of reading past the buffer.
        if (!start || i + start->length > bytes.size()) {
            return false;
        }
        std::uint32_t code = start->bits;
        for (std::size_t k = 1; k < start->length; ++k) {
            const std::uint8_t next = bytes[i + k];
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: 0xC3 0xA9 starts with 3, then (3 << 6) | 0x29
            // = 233, which is U+00E9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // The bytes 0xC0 0x80, for instance, decode to 0, below the two-byte minimum of 0x80, and
        // are refused.
        if (code < start->minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += start->length;
    }
    return true;
}

// Passes an earlier failure on, so a decoding step can be wrapped directly without a check in
// between.
std::optional<std::string> Utf8Text(const std::optional<engine::Bytes>& bytes) {
    if (!bytes || !IsUtf8(*bytes)) {
        return std::nullopt;
    }
    return engine::ToString(*bytes);
}

} // namespace

std::optional<std::string> CryptoUtil::Encrypt(std::string_view toEncrypt) {
    // An empty text skips Key altogether, so it doesn't set off the missing passphrase report.
    const engine::Bytes* derived = toEncrypt.empty() ? nullptr : Key();
    return derived ? EncryptString(toEncrypt, *derived, iv) : std::nullopt;
}

std::optional<std::string> CryptoUtil::Decrypt(std::string_view encrypted) {
    const engine::Bytes* derived = encrypted.empty() ? nullptr : Key();
    return derived ? DecryptString(encrypted, *derived, iv) : std::nullopt;
}

std::optional<std::string> CryptoUtil::EncryptString(std::string_view plainText, const engine::Bytes& key,
                                                     const engine::Bytes& iv) {
    auto cipher = engine::Aes256Cbc::Encrypt(engine::ToBytes(plainText), key, iv);
    return cipher ? std::optional(engine::Base64::Encode(*cipher)) : std::nullopt;
}

std::optional<std::string> CryptoUtil::DecryptString(std::string_view cipherText, const engine::Bytes& key,
                                                     const engine::Bytes& iv) {
    auto cipher = engine::Base64::Decode(cipherText);
    return cipher ? Utf8Text(engine::Aes256Cbc::Decrypt(*cipher, key, iv)) : std::nullopt;
}

engine::Bytes CryptoUtil::PassphraseToSHA256(std::string_view passphrase) {
    return engine::Sha256::Hash(passphrase);
}

std::optional<std::string> CryptoUtil::ToBase64(std::string_view str) {
    return str.empty() ? std::nullopt : std::optional(engine::Base64::Encode(engine::ToBytes(str)));
}

std::string CryptoUtil::FromBase64(std::string_view base64Str) {
    return Utf8Text(engine::Base64::Decode(base64Str)).value_or(std::string(base64Str));
}

const engine::Bytes* CryptoUtil::Key() {
    const std::string& secret = NetSettings::Instance().secret;
    if (secret.empty()) {
        static bool reported = false;
        // exchange sets the flag and returns its old value, so only the first call without a
        // passphrase logs.
        if (!std::exchange(reported, true)) {
            engine::Log::Error("The payload cipher has no passphrase: set \"secret\" in the NetSettings asset");
        }
        return nullptr;
    }
    // Derived once; again only if the setting was replaced (tests do).
    if (!key || keySecret != secret) {
        key = PassphraseToSHA256(secret);
        keySecret = secret;
    }
    // Points into the static cache: deriving a new key replaces the bytes behind it, so use the
    // pointer at once and don't store it.
    return &*key;
}

} // namespace OstrelLib::Utils
