#pragma once

#include "engine/net/HttpRequest.h"
#include "foundation/resources/Resource.h"

#include <cstddef>

#include <string>

namespace OstrelLib::Utils {

// Where the game's network services live, the passphrase it shares with its backend, and how requests reach them.
// Loaded from the "NetSettings" asset, then TRELUNE_BACKEND_URL and TRELUNE_BACKEND_CA from the environment; the
// passphrase is never logged.
class NetSettings : public ResourceSingleton::Resource<NetSettings> {
public:
    static constexpr const char* assetName = "NetSettings";
    static constexpr const char* UrlVariable = "TRELUNE_BACKEND_URL";
    static constexpr const char* CaVariable = "TRELUNE_BACKEND_CA";

    // The backend's web host (https), without a trailing slash; endpoint paths are appended to it.
    std::string backendUrl;
    // A PEM file of authorities trusted besides the system's: the local backend's own.
    std::string caFile;
    // Tests only: plain http to 127.0.0.1 is allowed (their stand-in backend). Everything else is https with its
    // certificate checked, always.
    bool allowLoopbackHttp = false;
    // The payload cipher's passphrase; must equal the backend's.
    std::string secret;
    // The public time server.
    std::string ntpHost;
    int ntpPort = 123;
    // The longest answer body any request takes (generous: a save download is one); longer ones fail.
    std::size_t maxAnswerBytes = engine::HttpRequest::DefaultMaxBodyBytes;

    bool Deserialize(const engine::Json& data) override;

    // Applies the transport rules to a request: https only (but the tests' loopback http), the extra authority.
    void Secure(engine::HttpRequest& request) const;
    // The backend's host is this machine (127.0.0.1, localhost or [::1]).
    bool BackendIsLoopback() const;
};

} // namespace OstrelLib::Utils
