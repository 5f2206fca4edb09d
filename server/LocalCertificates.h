#pragma once

#include <filesystem>

namespace backend {

// The backend's TLS files for one machine: a certificate authority of its own and a server certificate it signed
// for 127.0.0.1 and localhost. The game trusts the authority's certificate (TRELUNE_BACKEND_CA).
class LocalCertificates {
public:
    static constexpr const char* CaCertificate = "ca.pem";
    static constexpr const char* CaKey = "ca.key";
    static constexpr const char* ServerCertificate = "server.pem";
    static constexpr const char* ServerKey = "server.key";

    // Makes the four files in `folder` (created when missing); keys are 0600. Throws std::runtime_error.
    static void Create(const std::filesystem::path& folder);
    // The four files exist.
    static bool Exist(const std::filesystem::path& folder);
};

} // namespace backend
