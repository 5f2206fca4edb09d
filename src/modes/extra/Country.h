#pragma once

#include "data/records/ICountry.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

namespace engine {
class UIAtlas;
}

namespace Module::Core::Extra {

// One country of the country catalogue: its code, its name in the game's languages, its flag and how often
// generated rivals come from it.
class Country : public ICountry {
public:
    std::string Code;
    std::string Name;
    std::string de;
    std::string es;
    std::string fr;
    std::string pt;
    std::string id;
    std::string it;
    std::string tr;
    std::string spriteName;
    // 0: never a rival's country.
    std::int32_t weight = 0;

    // The name in the game's current language; the English one for a language without its own field.
    const std::string& GetName() const;
    // The flag atlas of the catalogue; null when it cannot be loaded.
    static const engine::UIAtlas* GetAtlas();

    std::string CountryCode() const override { return Code; }

    friend void from_json(const engine::Json& json, Country& country);
};

} // namespace Module::Core::Extra
