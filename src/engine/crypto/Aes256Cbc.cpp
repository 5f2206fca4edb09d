/*
 * Wraps OpenSSL's EVP cipher calls for whole buffers. Encrypt and Decrypt both end in the one
 * Transform helper, Decrypt by way of DecryptInPlace on a copy, and each result is cut to the
 * length the helper reports.
 */
#include "engine/crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Runs the cipher over `input` into `output`, which has room for one block more than the input, or is the input
// itself when decrypting (the library allows exactly that overlap); answers the length written.
std::optional<std::size_t> Transform(std::span<const std::uint8_t> input, std::uint8_t* output, const Bytes& key,
                                     const Bytes& iv, bool encrypt) {
    // The library counts in int, so the input must fit one with room left for the extra block of
    // padding.
    if (key.size() != Aes256Cbc::KeySize || iv.size() != Aes256Cbc::IvSize || input.size() > INT_MAX - 32) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output, &written, input.data(), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    // Writes the last padded block, or checks and drops the padding when decrypting. Encrypting 20
    // bytes gives 16 from the update and 16 here, 32 in all.
    if (EVP_CipherFinal_ex(context.get(), output + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(written + finalWritten);
}

} // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    // Padding adds 1 to 16 bytes, so a full block more is the most needed: 16 bytes of plain text
    // become 32.
    Bytes cipher(plain.size() + BlockSize);
    std::optional<std::size_t> length = Transform(plain, cipher.data(), key, iv, true);
    if (!length) {
        return std::nullopt;
    }
    cipher.resize(*length);
    return cipher;
}

std::optional<Bytes> Aes256Cbc::Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    // The copy is decrypted over itself, which leaves the caller's cipher text intact.
    Bytes plain = cipher;
    std::optional<std::size_t> length = DecryptInPlace(plain, key, iv);
    if (!length) {
        return std::nullopt;
    }
    plain.resize(*length);
    return plain;
}

std::optional<std::size_t> Aes256Cbc::DecryptInPlace(std::span<std::uint8_t> data, const Bytes& key, const Bytes& iv) {
    return Transform(data, data.data(), key, iv, false);
}

} // namespace engine
