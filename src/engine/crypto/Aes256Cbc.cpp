#include "engine/crypto/Aes256Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> Transform(const Bytes& input, const Bytes& key, const Bytes& iv, bool encrypt) {
    if (key.size() != Aes256Cbc::KeySize || iv.size() != Aes256Cbc::IvSize || input.size() > INT_MAX - 32) {
        return std::nullopt;
    }
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    Bytes output(input.size() + Aes256Cbc::BlockSize);
    int written = 0;
    if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int finalWritten = 0;
    if (EVP_CipherFinal_ex(context.get(), output.data() + written, &finalWritten) != 1) {
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

} // namespace

std::optional<Bytes> Aes256Cbc::Encrypt(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return Transform(plain, key, iv, true);
}

std::optional<Bytes> Aes256Cbc::Decrypt(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    return Transform(cipher, key, iv, false);
}

} // namespace engine
