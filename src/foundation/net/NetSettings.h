#pragma once

#include "engine/net/HttpRequest.h"
#include "foundation/resources/Resource.h"

#include <cstddef>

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
    // The longest answer body any request takes (generous: a save download is one); longer ones fail.
    std::size_t maxAnswerBytes = engine::HttpRequest::DefaultMaxBodyBytes;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace OstrelLib::Utils
