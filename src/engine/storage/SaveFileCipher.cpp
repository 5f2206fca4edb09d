/*
 * Turns save content into a password-encrypted byte block and back. Encryption builds header,
 * salt, IV and cipher text in one buffer, then appends a tag over all of it. Decryption goes the
 * other way: it checks the layout, derives the keys from the stored salt, verifies the tag if the
 * format has one, and only then decrypts inside the caller's buffer. Both directions share a
 * process-wide key cache guarded by a mutex, so saving again under the same password and salt
 * skips the slow derivation.
 */
#include "engine/storage/SaveFileCipher.h"

#include "engine/crypto/Aes256Cbc.h"
#include "engine/crypto/HmacSha256.h"
#include "engine/crypto/Pbkdf2Sha256.h"
#include "engine/crypto/SecureRandom.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view Magic = "TRSF";
// Format 1 (no tag) is read; format 2 (tagged) is read and written.
constexpr std::uint8_t UntaggedFormat = 1;
constexpr std::uint8_t TaggedFormat = 2;
// The magic takes 4 bytes and the version 1, so the salt starts at 5, the IV at 21 and the cipher
// text at 37. Changing any of these sizes makes existing files unreadable.
constexpr std::size_t HeaderSize = Magic.size() + 1;
constexpr std::size_t SaltOffset = HeaderSize;
constexpr std::size_t IvOffset = SaltOffset + SaveFileCipher::SaltSize;
constexpr std::size_t CipherOffset = IvOffset + Aes256Cbc::IvSize;
// Enough for the few save files of a run; past it the cache starts again rather than grow.
constexpr std::size_t MaxCachedKeys = 16;

struct Keys {
    Bytes cipher;
    Bytes mac;
};

// One derivation gives both keys. Its first block is the key format 1 was written under, so both formats share it.
std::optional<Keys> DerivedKeys(std::string_view password, const Bytes& salt) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, Bytes>, Keys> keys;
    std::pair<std::string, Bytes> id(password, salt);
    // Held through the derivation as well, so two threads asking for the same new keys derive them
    // once and the second finds them cached.
    std::lock_guard lock(mutex);
    if (auto it = keys.find(id); it != keys.end()) {
        return it->second;
    }
    Bytes material = Pbkdf2Sha256(password, salt, SaveFileCipher::Iterations, Aes256Cbc::KeySize * 2);
    // A failure is not cached, so the next call tries again.
    if (material.empty()) {
        return std::nullopt;
    }
    // The 17th distinct pair empties the cache and becomes its only entry. Callers hold copies of
    // their keys, so clearing takes nothing from them.
    if (keys.size() >= MaxCachedKeys) {
        keys.clear();
    }
    const auto middle = material.begin() + Aes256Cbc::KeySize;
    Keys derived{Bytes(material.begin(), middle), Bytes(middle, material.end())};
    return keys.emplace(std::move(id), std::move(derived)).first->second;
}

std::size_t TrailerSize(std::uint8_t format) {
    return format == TaggedFormat ? HmacSha256::TagSize : 0;
}

// The format of data that has a whole header and room for at least one block; 0 otherwise.
std::uint8_t FormatOf(const Bytes& stored) {
    // The size test comes first: it keeps the comparison inside the data and ensures that the
    // version byte read below exists.
    if (stored.size() <= Magic.size() || !std::equal(Magic.begin(), Magic.end(), stored.begin())) {
        return 0;
    }
    const std::uint8_t format = stored[Magic.size()];
    if (format != UntaggedFormat && format != TaggedFormat) {
        return 0;
    }
    // PKCS#7 pads even empty content to a full block, so the least size is 37 + 16 = 53 bytes for
    // format 1, and 85 with the 32-byte tag of format 2.
    return stored.size() >= CipherOffset + Aes256Cbc::BlockSize + TrailerSize(format) ? format : 0;
}

// Copies the half-open range [from, to). There is no bounds check, so callers confirm the layout
// with FormatOf first.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

Bytes SaveFileCipher::NewSalt() {
    return SecureRandom::Bytes(SaltSize);
}

std::optional<Bytes> SaveFileCipher::SaltOf(const Bytes& stored) {
    if (FormatOf(stored) == 0) {
        return std::nullopt;
    }
    return Slice(stored, SaltOffset, IvOffset);
}

std::optional<Bytes> SaveFileCipher::Encrypt(const Bytes& plain, std::string_view password, const Bytes& salt) {
    Bytes iv = SecureRandom::Bytes(Aes256Cbc::IvSize);
    // The IV's size is checked too, because a failed random source shows up as missing bytes.
    if (salt.size() != SaltSize || iv.size() != Aes256Cbc::IvSize) {
        return std::nullopt;
    }
    std::optional<Keys> keys = DerivedKeys(password, salt);
    std::optional<Bytes> cipher = keys ? Aes256Cbc::Encrypt(plain, keys->cipher, iv) : std::nullopt;
    if (!cipher) {
        return std::nullopt;
    }
    Bytes stored(Magic.begin(), Magic.end());
    stored.push_back(TaggedFormat);
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), iv.begin(), iv.end());
    stored.insert(stored.end(), cipher->begin(), cipher->end());
    // Computed before the tag is appended, so it covers exactly the bytes that Decrypt passes to
    // Verify as first(cipherEnd).
    std::optional<Bytes> tag = HmacSha256::Tag(keys->mac, stored);
    if (!tag) {
        return std::nullopt;
    }
    stored.insert(stored.end(), tag->begin(), tag->end());
    return stored;
}

std::optional<std::span<const std::uint8_t>> SaveFileCipher::Decrypt(Bytes& stored, std::string_view password) {
    const std::uint8_t format = FormatOf(stored);
    if (format == 0) {
        return std::nullopt;
    }
    std::optional<Keys> keys = DerivedKeys(password, Slice(stored, SaltOffset, IvOffset));
    if (!keys) {
        return std::nullopt;
    }
    // For an 85-byte file of format 2 this is 53, which leaves 16 bytes of cipher text from offset
    // 37; format 1 runs to the end of the data.
    const std::size_t cipherEnd = stored.size() - TrailerSize(format);
    if (format == TaggedFormat &&
        !HmacSha256::Verify(keys->mac, std::span(stored).first(cipherEnd), std::span(stored).subspan(cipherEnd))) {
        return std::nullopt;
    }
    const std::span<std::uint8_t> cipher = std::span(stored).subspan(CipherOffset, cipherEnd - CipherOffset);
    // From here `stored` is overwritten, so a caller that still needs the encrypted form must copy
    // it beforehand. The checks above return with it unchanged.
    std::optional<std::size_t> length =
        Aes256Cbc::DecryptInPlace(cipher, keys->cipher, Slice(stored, IvOffset, CipherOffset));
    if (!length) {
        return std::nullopt;
    }
    // Shorter than the cipher text by the padding: 5 bytes of content fill one block with 11 bytes
    // of padding, and the length is 5. The span points into `stored` and is valid only while that
    // buffer is neither resized nor destroyed.
    return cipher.first(*length);
}

} // namespace engine
