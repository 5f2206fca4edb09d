/*
 * Describes one connectivity check page, resolving its address, judging an answer the caller has
 * already fetched, and converting the entry to and from JSON.
 */
#include "online/net/CaptivePortal.h"

#include "engine/core/Json.h"
#include "foundation/net/NetSettings.h"

#include <string_view>
#include <utility>

namespace Module::Online {

CaptivePortal::CaptivePortal(std::string url, std::string response, std::int64_t code, CheckMethod checkMethod,
                             bool manual)
    : url(std::move(url)), manualUrl(manual), response(std::move(response)), code(code), checkMethod(checkMethod) {}

// Each method looks at one input only: Code ignores the body, while Response and Random ignore the
// status.
bool CaptivePortal::Check(std::int64_t statusCode, const std::string& body) const {
    switch (checkMethod) {
    case CheckMethod::Code:
        return statusCode == code;
    case CheckMethod::Response:
        return body == response;
    case CheckMethod::Random:
        return !body.empty();
    }
    // Reached when `checkMethod` holds a number outside the enum, which the unchecked cast in
    // from_json lets through; such an entry never passes.
    return false;
}

std::string CaptivePortal::ResolvedUrl() const {
    const std::string_view mark = BackendMark;
    // The mark counts only at the very start: "{backend}/success.html" becomes the backend address
    // followed by "/success.html".
    if (!std::string_view(url).starts_with(mark)) {
        return url;
    }
    return OstrelLib::Utils::NetSettings::Instance().backendUrl + url.substr(mark.size());
}

void to_json(engine::Json& json, const CaptivePortal& portal) {
    json = {{"url", portal.url},
            {"manualUrl", portal.manualUrl},
            {"response", portal.response},
            {"code", portal.code},
            {"checkMethod", static_cast<std::int32_t>(portal.checkMethod)}};
}

void from_json(const engine::Json& json, CaptivePortal& portal) {
    portal.url = engine::JsonValue(json, "url", std::string());
    portal.manualUrl = engine::JsonValue(json, "manualUrl", false);
    portal.response = engine::JsonValue(json, "response", std::string());
    // The fallback is an explicit 64-bit value to match the field. With neither key present, the
    // entry passes on status 200 alone.
    portal.code = engine::JsonValue(json, "code", std::int64_t{200});
    portal.checkMethod = static_cast<CaptivePortal::CheckMethod>(engine::JsonValue(json, "checkMethod", 0));
}

} // namespace Module::Online
