/*
 * Picks a country's display name for the current language and reads a country from JSON. The name
 * is chosen on every call, so a language change shows at once without reloading the catalogue.
 */
#include "modes/extra/Country.h"

#include "engine/core/Json.h"
#include "modes/extra/Countries.h"
#include "ui/localization/Manager.h"

#include <algorithm>
#include <utility>

namespace Module::Core::Extra {

// Each table row pairs a language test with a pointer to the matching member, so supporting
// another language takes a field, a row and a line in from_json. The reference returned points
// into this country and is valid only while it lives.
const std::string& Country::GetName() const {
    using Module::Localization::Manager;
    // Tested in this order; any other language takes the English name.
    static const std::pair<bool (*)(), std::string Country::*> ownNames[] = {
        {&Manager::IsGerman, &Country::de},     {&Manager::IsSpanish, &Country::es},
        {&Manager::IsFrench, &Country::fr},     {&Manager::IsPortuguese, &Country::pt},
        {&Manager::IsIndonesian, &Country::id}, {&Manager::IsItalian, &Country::it},
        {&Manager::IsTurkish, &Country::tr},
    };
    for (const auto& [inLanguage, name] : ownNames) {
        if (inLanguage()) {
            // The field is returned as loaded, even if it is empty.
            return this->*name;
        }
    }
    return Name;
}

const engine::UIAtlas* Country::GetAtlas() {
    return Countries::Instance().GetAtlas();
}

// A missing key leaves its text empty, and a missing weight becomes 0, which keeps the country out
// of the rival draw.
void from_json(const engine::Json& json, Country& country) {
    country.Code = engine::JsonValue(json, "Code", std::string());
    country.Name = engine::JsonValue(json, "Name", std::string());
    country.de = engine::JsonValue(json, "de", std::string());
    country.es = engine::JsonValue(json, "es", std::string());
    country.fr = engine::JsonValue(json, "fr", std::string());
    country.pt = engine::JsonValue(json, "pt", std::string());
    country.id = engine::JsonValue(json, "id", std::string());
    country.it = engine::JsonValue(json, "it", std::string());
    country.tr = engine::JsonValue(json, "tr", std::string());
    country.spriteName = engine::JsonValue(json, "spriteName", std::string());
    // A negative weight would break the weighted draw; it counts as never.
    country.weight = std::max(engine::JsonValue(json, "weight", 0), 0);
}

} // namespace Module::Core::Extra
