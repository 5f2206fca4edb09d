#include "foundation/net/NetSettings.h"

#include "engine/core/Json.h"

#include <cstdlib>
#include <string_view>

namespace OstrelLib::Utils {

bool NetSettings::Deserialize(const engine::Json& data) {
    backendUrl = engine::JsonValue(data, "backendUrl", backendUrl);
    secret = engine::JsonValue(data, "secret", secret);
    ntpHost = engine::JsonValue(data, "ntpHost", ntpHost);
    ntpPort = engine::JsonValue(data, "ntpPort", ntpPort);
    maxAnswerBytes = engine::JsonValue(data, "maxAnswerBytes", maxAnswerBytes);
    if (const char* url = std::getenv(UrlVariable); url && *url) {
        backendUrl = url;
        while (!backendUrl.empty() && backendUrl.back() == '/') {
            backendUrl.pop_back();
        }
    }
    if (const char* ca = std::getenv(CaVariable); ca && *ca) {
        caFile = ca;
    }
    return true;
}

namespace {

// The host of an address: what stands between "://" and the port, path or end.
std::string_view HostOf(std::string_view url) {
    const auto scheme = url.find("://");
    if (scheme == std::string_view::npos) {
        return {};
    }
    std::string_view rest = url.substr(scheme + 3);
    if (rest.starts_with('[')) {
        return rest.substr(0, rest.find(']') + 1);
    }
    return rest.substr(0, rest.find_first_of(":/?#"));
}

bool IsLoopbackHost(std::string_view host) {
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

} // namespace

void NetSettings::Secure(engine::HttpRequest& request) const {
    const std::string_view url = request.url;
    request.httpsOnly = !(allowLoopbackHttp && url.starts_with("http://") && HostOf(url) == "127.0.0.1");
    request.extraCaFile = caFile;
}

bool NetSettings::BackendIsLoopback() const {
    return IsLoopbackHost(HostOf(backendUrl));
}

} // namespace OstrelLib::Utils
