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
    // The address of the game's page in the store, followed by the app's package id; empty unless https.
    std::string storePage;
    // The store's host of its subscription management pages, without a trailing slash; empty unless https.
    std::string subscriptionHost;
    // The app's package id, a build setting.
    static const char* PackageId();

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::UI
