/*
 * Makes a small certificate authority and a server certificate signed by it, then writes both with
 * their keys as PEM files. Create builds and signs everything in memory before it writes the first
 * file, so a failure in OpenSSL leaves the folder without new files. Within a certificate the
 * order matters: names, public key and extensions come first and the signature last, because it
 * covers all of them. Every step that fails throws through Check.
 */
#include "server/LocalCertificates.h"

#include "server/PrivateFile.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace backend {

namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

// 3650 days, or 315,360,000 seconds, counted from the moment of creation; leap days are not added.
constexpr long ValidSeconds = 10L * 365 * 24 * 3600;

void Check(bool ok, const char* what) {
    if (!ok) {
        throw std::runtime_error(std::string("cannot make the TLS files: ") + what);
    }
}

Key NewKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "no key");
    return key;
}

// For a self-signed certificate, issuer and certificate are the same object. The context gives
// OpenSSL both, as the key identifiers are worked out from them and not from the value's text.
void AddExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Check(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "an extension");
    // X509_add_ext puts a copy into the certificate, so this one still has to be freed.
    X509_EXTENSION_free(extension);
}

void SetName(X509* certificate, const char* commonName) {
    // This points into the certificate itself, so the entries land there directly and the name
    // must not be freed.
    X509_NAME* name = X509_get_subject_name(certificate);
    Check(X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Trelune"), -1, -1,
                                     0) == 1 &&
              X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName),
                                         -1, -1, 0) == 1,
          "a name");
}

Certificate NewCertificate(EVP_PKEY* key, const char* commonName) {
    Certificate certificate(X509_new(), X509_free);
    // Versions count from zero: 2 means X.509 v3, the version that allows extensions.
    Check(certificate != nullptr && X509_set_version(certificate.get(), 2) == 1, "a certificate");
    unsigned char serial[16];
    Check(RAND_bytes(serial, sizeof serial) == 1, "a serial number");
    // Clearing the top bit keeps the serial below 2^127, so it is encoded in at most 16 bytes with
    // no leading zero byte.
    serial[0] &= 0x7f;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    Check(number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get())) != nullptr,
          "a serial number");
    BN_free(number);
    // Valid from an hour ago, so a client whose clock runs a little behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), ValidSeconds);
    Check(X509_set_pubkey(certificate.get(), key) == 1, "a public key");
    SetName(certificate.get(), commonName);
    return certificate;
}

std::string Pem(X509* certificate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    Check(PEM_write_bio_X509(bio.get(), certificate) == 1, "a certificate's text");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    // The data belongs to the BIO, so it is copied into the string before the BIO is freed on
    // return.
    return std::string(data, static_cast<std::size_t>(length));
}

std::string Pem(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // No cipher and no passphrase: the key's text is not encrypted, and the file's permissions
    // have to protect it.
    Check(PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) == 1, "a key's text");
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

// Certificates are meant to be read by other users, so the mode is widened to 0644 after the
// write.
void WritePublic(const std::filesystem::path& file, const std::string& text) {
    PrivateFile::Write(file, text);
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                           std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

} // namespace

// Each call makes new keys and a new authority, so a client that trusts an earlier ca.pem must be
// given the new one.
void LocalCertificates::Create(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const Key caKey = NewKey();
    const Certificate ca = NewCertificate(caKey.get(), "Trelune local backend authority");
    Check(X509_set_issuer_name(ca.get(), X509_get_subject_name(ca.get())) == 1, "the issuer");
    // pathlen:0 lets this authority sign server certificates but no further authorities.
    AddExtension(ca.get(), ca.get(), NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    AddExtension(ca.get(), ca.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // Hashes the public key set in NewCertificate. It must be present before the server's
    // authority key identifier below, which copies it.
    AddExtension(ca.get(), ca.get(), NID_subject_key_identifier, "hash");
    Check(X509_sign(ca.get(), caKey.get(), EVP_sha256()) > 0, "the authority's signature");

    const Key serverKey = NewKey();
    const Certificate server = NewCertificate(serverKey.get(), "127.0.0.1");
    Check(X509_set_issuer_name(server.get(), X509_get_subject_name(ca.get())) == 1, "the issuer");
    AddExtension(server.get(), ca.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(server.get(), ca.get(), NID_key_usage, "critical,digitalSignature");
    AddExtension(server.get(), ca.get(), NID_ext_key_usage, "serverAuth");
    // Clients check the address they connect to against these entries, so another host name or
    // address needs its own entry here.
    AddExtension(server.get(), ca.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    AddExtension(server.get(), ca.get(), NID_authority_key_identifier, "keyid");
    // Signed with the authority's key, not the server's own; this is what links the server
    // certificate to ca.pem.
    Check(X509_sign(server.get(), caKey.get(), EVP_sha256()) > 0, "the server's signature");

    PrivateFile::Write(folder / CaKey, Pem(caKey.get()));
    PrivateFile::Write(folder / ServerKey, Pem(serverKey.get()));
    WritePublic(folder / CaCertificate, Pem(ca.get()));
    WritePublic(folder / ServerCertificate, Pem(server.get()));
}

// Looks only at whether the files are there, not at whether they belong together or have expired.
bool LocalCertificates::Exist(const std::filesystem::path& folder) {
    for (const char* name : {CaCertificate, CaKey, ServerCertificate, ServerKey}) {
        if (!std::filesystem::exists(folder / name)) {
            return false;
        }
    }
    return true;
}

} // namespace backend
