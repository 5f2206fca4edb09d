#include "ui/widgets/LinkSettings.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <string_view>

namespace Module::UI {

namespace {

constexpr std::string_view SecureScheme = "https://";

} // namespace

bool LinkSettings::Deserialize(const engine::Json& data) {
    std::string url = engine::JsonValue<std::string>(data, "publisherUrl", "");
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    if (!url.empty() && url.rfind(SecureScheme, 0) != 0) {
        engine::Log::Error("The publisher's address \"{}\" is not a secure (https) address; its pages stay closed",
                           url);
        url.clear();
    }
    publisherUrl = url;
    return true;
}

} // namespace Module::UI
