/*
 * Reads the link addresses from data and keeps only https ones, so a rejected address ends up
 * empty like a missing one.
 */
#include "ui/widgets/LinkSettings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <string_view>

namespace Module::UI {

namespace {

constexpr std::string_view SecureScheme = "https://";

// The address when it is a secure one, else empty (and said so).
std::string SecureAddress(std::string url, const char* what) {
    // Position 0 limits the search to the start of the text, and the match is case-sensitive. An
    // empty address passes without an error.
    if (!url.empty() && url.rfind(SecureScheme, 0) != 0) {
        engine::Log::Error("The {} \"{}\" is not a secure (https) address; its pages stay closed", what, url);
        url.clear();
    }
    return url;
}

std::string WithoutTrailingSlash(std::string url) {
    // Strips repeated slashes too: "host//" becomes "host".
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

} // namespace

const char* LinkSettings::PackageId() {
    return TRELUNE_PACKAGE_ID;
}

bool LinkSettings::Deserialize(const engine::Json& data) {
    // The slashes go before the check, so a bare scheme loses its own and is rejected.
    publisherUrl = SecureAddress(WithoutTrailingSlash(engine::JsonValue<std::string>(data, "publisherUrl", "")),
                                 "publisher's address");
    storePage = SecureAddress(engine::JsonValue<std::string>(data, "storePage", ""), "store page's address");
    subscriptionHost = SecureAddress(WithoutTrailingSlash(engine::JsonValue<std::string>(data, "subscriptionHost", "")),
                                     "subscription host's address");
    // A rejected address does not fail the load.
    return true;
}

} // namespace Module::UI
