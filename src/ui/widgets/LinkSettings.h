#pragma once

#include "foundation/resources/Resource.h"

#include <string>

namespace Module::UI {

// Where the publisher's web pages live. Loaded from the "LinkSettings" asset; only a secure (https) base address
// is taken, so the game never sends the player to a page over plain http.
class LinkSettings : public OstrelLib::ResourceSingleton::Resource<LinkSettings> {
public:
    static constexpr const char* assetName = "LinkSettings";

    // The publisher's web site without a trailing slash; empty when the asset gives none or an insecure one.
    std::string publisherUrl;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::UI
