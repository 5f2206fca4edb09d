#include "foundation/net/NetSettings.h"

#include "engine/core/Json.h"

namespace OstrelLib::Utils {

bool NetSettings::Deserialize(const engine::Json& data) {
    backendUrl = engine::JsonValue(data, "backendUrl", backendUrl);
    secret = engine::JsonValue(data, "secret", secret);
    ntpHost = engine::JsonValue(data, "ntpHost", ntpHost);
    ntpPort = engine::JsonValue(data, "ntpPort", ntpPort);
    maxAnswerBytes = engine::JsonValue(data, "maxAnswerBytes", maxAnswerBytes);
    return true;
}

} // namespace OstrelLib::Utils
