/*
 * Signs messages and checks signatures with Ed25519 keys held as PEM text, by way of OpenSSL's EVP
 * calls. Each call parses its key anew, through a memory BIO and then a check of the key type, so
 * the signing and verifying steps meet either an Ed25519 key or null. Nothing is kept between
 * calls, and owning pointers free the OpenSSL objects on every return path.
 */
#include "engine/crypto/Ed25519.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>
#include <memory>

namespace engine {

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using ContextPtr = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

BioPtr ReadBio(std::string_view pem) {
    // BIO_new_mem_buf takes an int and reads a negative length as "up to the terminating zero", so
    // a size that does not fit must stop here. The BIO reads the caller's text in place, so that
    // text has to outlive it.
    if (pem.size() > INT_MAX) {
        return {nullptr, &BIO_free};
    }
    return {BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())), &BIO_free};
}

// Takes ownership at once, so a key of another type, such as RSA, is freed here and comes back as
// null.
KeyPtr Checked(EVP_PKEY* key) {
    KeyPtr owned(key, &EVP_PKEY_free);
    if (owned && EVP_PKEY_id(owned.get()) != EVP_PKEY_ED25519) {
        owned.reset();
    }
    return owned;
}

KeyPtr LoadPrivate(std::string_view pem) {
    BioPtr bio = ReadBio(pem);
    return Checked(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

KeyPtr LoadPublic(std::string_view pem) {
    BioPtr bio = ReadBio(pem);
    return Checked(bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

} // namespace

std::optional<Bytes> Ed25519::Sign(std::string_view privateKeyPem, std::span<const std::uint8_t> message) {
    KeyPtr key = LoadPrivate(privateKeyPem);
    ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The digest argument stays null because Ed25519 does its own hashing; OpenSSL refuses a
    // digest named here.
    if (!key || !context || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) {
        return std::nullopt;
    }
    Bytes signature(SignatureSize);
    std::size_t length = signature.size();
    // `length` goes in as the room in the buffer and comes out as the bytes written.
    if (EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) != 1 ||
        length != SignatureSize) {
        return std::nullopt;
    }
    return signature;
}

std::optional<std::string> Ed25519::PublicKeyOf(std::string_view privateKeyPem) {
    KeyPtr key = LoadPrivate(privateKeyPem);
    BioPtr out(BIO_new(BIO_s_mem()), &BIO_free);
    if (!key || !out || PEM_write_bio_PUBKEY(out.get(), key.get()) != 1) {
        return std::nullopt;
    }
    char* data = nullptr;
    // `data` points into the BIO's own memory, which has no terminating zero: copy by length,
    // before `out` is freed.
    const long length = BIO_get_mem_data(out.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

bool Ed25519::Verify(std::string_view publicKeyPem, std::span<const std::uint8_t> message,
                     std::span<const std::uint8_t> signature) {
    if (signature.size() != SignatureSize) {
        return false;
    }
    KeyPtr key = LoadPublic(publicKeyPem);
    ContextPtr context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

} // namespace engine
