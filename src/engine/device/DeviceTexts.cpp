/*
 * Looks a key up in the table of the current culture's language, then in the English one, and
 * falls back to the key itself. The tables come from one JSON file that is read at the first
 * lookup and kept for the run.
 */
#include "engine/device/DeviceTexts.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/device/Culture.h"
#include "engine/resources/Content.h"

#include <cctype>
#include <optional>

namespace engine {

namespace {

// A failed read also leaves its result, an empty object, in the static: the error is logged once
// and the file is not tried again.
const Json& Tables() {
    static const Json tables = [] {
        const std::optional<std::string> text = Content::ReadText(Content::Root() / DeviceTexts::ContentFile);
        std::optional<Json> parsed = text ? ParseJson(*text) : std::nullopt;
        if (!parsed || !parsed->is_object()) {
            Log::Error("The device's texts ({}) are missing or broken: their keys are shown", DeviceTexts::ContentFile);
            return Json::object();
        }
        return std::move(*parsed);
    }();
    return tables;
}

// An empty text counts as missing, so Get moves on to its next fallback.
std::optional<std::string> Lookup(const std::string& language, std::string_view key) {
    const Json table = JsonValue<Json>(Tables(), language.c_str(), Json::object());
    const std::string text = JsonValue<std::string>(table, std::string(key).c_str(), "");
    return text.empty() ? std::nullopt : std::optional(text);
}

} // namespace

std::string DeviceTexts::LanguageOf(std::string_view localeName) {
    std::string language;
    // Without a separator the whole name is taken. "C.UTF-8" is cut to "c" and ends as "en". The
    // cast to unsigned char is needed because tolower is undefined for negative values.
    for (const char c : localeName.substr(0, localeName.find_first_of("_-.@"))) {
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language.empty() || language == "c" || language == "posix" ? "en" : language;
}

std::string DeviceTexts::Get(std::string_view key) {
    if (std::optional<std::string> text = Lookup(LanguageOf(Culture::Current().Name()), key)) {
        return *text;
    }
    return Lookup("en", key).value_or(std::string(key));
}

} // namespace engine
