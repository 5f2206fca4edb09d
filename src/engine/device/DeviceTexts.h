#pragma once

#include <string>
#include <string_view>

namespace engine {

// The device layer's own words (its store sheet, advert placeholder and consent form), in the device's language as
// a phone's system screens are, from content/device/DeviceTexts.json: one table per language code, English the
// fallback for a language or key the file lacks. A key found nowhere is shown as it is.
class DeviceTexts {
public:
    static constexpr const char* ContentFile = "device/DeviceTexts.json";

    static std::string Get(std::string_view key);
    // The language code of a locale name ("pt_BR" -> "pt", "" -> "en").
    static std::string LanguageOf(std::string_view localeName);
};

} // namespace engine
