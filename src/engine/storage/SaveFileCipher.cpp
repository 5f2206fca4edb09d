#include "engine/storage/SaveFileCipher.h"

#include "engine/crypto/Aes256Cbc.h"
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
constexpr std::uint8_t FormatVersion = 1;
constexpr std::size_t HeaderSize = Magic.size() + 1;
constexpr std::size_t SaltOffset = HeaderSize;
constexpr std::size_t IvOffset = SaltOffset + SaveFileCipher::SaltSize;
constexpr std::size_t CipherOffset = IvOffset + Aes256Cbc::IvSize;
// Enough for the few save files of a run; past it the cache starts again rather than grow.
constexpr std::size_t MaxCachedKeys = 16;

Bytes DerivedKey(std::string_view password, const Bytes& salt) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, Bytes>, Bytes> keys;
    std::pair<std::string, Bytes> id(password, salt);
    std::lock_guard lock(mutex);
    if (auto it = keys.find(id); it != keys.end()) {
        return it->second;
    }
    Bytes key = Pbkdf2Sha256(password, salt, SaveFileCipher::Iterations, Aes256Cbc::KeySize);
    if (key.empty()) {
        return key;
    }
    if (keys.size() >= MaxCachedKeys) {
        keys.clear();
    }
    return keys.emplace(std::move(id), std::move(key)).first->second;
}

bool HasHeader(const Bytes& stored) {
    return stored.size() >= CipherOffset + Aes256Cbc::BlockSize &&
           std::equal(Magic.begin(), Magic.end(), stored.begin()) && stored[Magic.size()] == FormatVersion;
}

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

} // namespace

Bytes SaveFileCipher::NewSalt() {
    return SecureRandom::Bytes(SaltSize);
}

std::optional<Bytes> SaveFileCipher::SaltOf(const Bytes& stored) {
    if (!HasHeader(stored)) {
        return std::nullopt;
    }
    return Slice(stored, SaltOffset, IvOffset);
}

std::optional<Bytes> SaveFileCipher::Encrypt(const Bytes& plain, std::string_view password, const Bytes& salt) {
    Bytes iv = SecureRandom::Bytes(Aes256Cbc::IvSize);
    if (salt.size() != SaltSize || iv.size() != Aes256Cbc::IvSize) {
        return std::nullopt;
    }
    Bytes key = DerivedKey(password, salt);
    std::optional<Bytes> cipher = Aes256Cbc::Encrypt(plain, key, iv);
    if (!cipher) {
        return std::nullopt;
    }
    Bytes stored(Magic.begin(), Magic.end());
    stored.push_back(FormatVersion);
    stored.insert(stored.end(), salt.begin(), salt.end());
    stored.insert(stored.end(), iv.begin(), iv.end());
    stored.insert(stored.end(), cipher->begin(), cipher->end());
    return stored;
}

std::optional<Bytes> SaveFileCipher::Decrypt(const Bytes& stored, std::string_view password) {
    if (!HasHeader(stored)) {
        return std::nullopt;
    }
    Bytes key = DerivedKey(password, Slice(stored, SaltOffset, IvOffset));
    return Aes256Cbc::Decrypt(Slice(stored, CipherOffset, stored.size()), key, Slice(stored, IvOffset, CipherOffset));
}

} // namespace engine
