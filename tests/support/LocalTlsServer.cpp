/*
 * Offers a TLS endpoint whose certificate no authority vouches for, to show whether a client
 * refuses it. The constructor makes the key and certificate, opens the listening socket and only
 * then starts the thread, which takes clients one at a time. The two atomic counters let a test
 * tell a client that connected from one that also finished the handshake.
 */
#include "LocalTlsServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testing_support {

struct LocalTlsServer::Tls {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, &EVP_PKEY_free};
    std::unique_ptr<X509, decltype(&X509_free)> certificate{nullptr, &X509_free};
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> context{nullptr, &SSL_CTX_free};

    // The certificate is signed last because the signature covers the fields set before it.
    // Subject and issuer are the same name, which makes it self-signed.
    bool Make() {
        key.reset(EVP_EC_gen("P-256"));
        certificate.reset(X509_new());
        context.reset(SSL_CTX_new(TLS_server_method()));
        if (!key || !certificate || !context) {
            return false;
        }
        X509* cert = certificate.get();
        // Versions are stored counting from zero, so 2 means X.509 v3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago until an hour from now, in seconds relative to the current time.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key.get());
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        return X509_sign(cert, key.get(), EVP_sha256()) > 0 && SSL_CTX_use_certificate(context.get(), cert) == 1 &&
               SSL_CTX_use_PrivateKey(context.get(), key.get()) == 1;
    }
};

LocalTlsServer::LocalTlsServer() : tls(std::make_unique<Tls>()) {
    if (!tls->Make()) {
        ADD_FAILURE() << "the local TLS server could not make its certificate";
        return;
    }
    fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port was left at zero, so bind picks a free one and getsockname writes it back into the
    // address.
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "the local TLS server could not listen on 127.0.0.1";
        return;
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
}

LocalTlsServer::~LocalTlsServer() {
    // Serve uses the socket and the TLS context, so the thread is joined before either is
    // released.
    stopping = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (fd >= 0) {
        close(fd);
    }
}

std::string LocalTlsServer::BaseUrl() const {
    return "https://127.0.0.1:" + std::to_string(port);
}

void LocalTlsServer::Serve() {
    while (!stopping) {
        pollfd watch{fd, POLLIN, 0};
        // The wait is capped at 20 ms so that the loop regularly looks at the stop flag.
        if (poll(&watch, 1, 20) <= 0) {
            continue;
        }
        int client = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        ++connections;
        // A client that connects and stays silent would otherwise block this thread, and with it
        // the destructor; each receive gives up after two seconds.
        timeval limit{2, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
        std::unique_ptr<SSL, decltype(&SSL_free)> session(SSL_new(tls->context.get()), &SSL_free);
        // A client that rejects the certificate breaks off here, so it counts as a connection but
        // not as a handshake.
        if (session && SSL_set_fd(session.get(), client) == 1 && SSL_accept(session.get()) == 1) {
            ++handshakes;
            char request[4096];
            SSL_read(session.get(), request, sizeof(request));
            const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            SSL_write(session.get(), answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(session.get());
        }
        // SSL_set_fd leaves the socket's ownership with the caller, so it is closed here whether
        // or not the handshake succeeded.
        close(client);
    }
}

} // namespace testing_support
