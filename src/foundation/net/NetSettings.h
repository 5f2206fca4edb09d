#pragma once

#include "foundation/resources/Resource.h"

#include <string>

namespace OstrelLib::Utils {

// Where the game's network services live, and the passphrase it shares with its backend. Loaded from the
// "NetSettings" asset; the passphrase is never logged.
class NetSettings : public ResourceSingleton::Resource<NetSettings> {
public:
    static constexpr const char* assetName = "NetSettings";

    // The backend's web host, without a trailing slash; endpoint paths are appended to it.
    std::string backendUrl;
    // The payload cipher's passphrase; must equal the backend's.
    std::string secret;
    // The public time server.
    std::string ntpHost;
    int ntpPort = 123;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace OstrelLib::Utils
