#pragma once

#include "foundation/resources/Resource.h"
#include "modes/extra/Country.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Module::Core::Extra {

// The country catalogue (content/settings/Countries.json): the countries with their flags and names, the player's
// country and the weighted draw of a rival's country. The first country is the fallback for an unknown code.
class Countries : public OstrelLib::ResourceSingleton::Resource<Countries> {
public:
    static constexpr const char* assetName = "Countries";

    // The flag atlas, by asset name.
    std::string atlas;
    // Shared, so a country handed out outlives an unloaded catalogue.
    std::vector<std::shared_ptr<Country>> countries;
    // Rival-country code to weight: built from the catalogue on the first draw of the run and kept until shutdown.
    static std::map<std::string, std::int32_t> rivalCountries;

    // The first country with the code; the first of the list for an empty or unknown code; null for an empty list.
    static std::shared_ptr<Country> GetCountry(const std::string& code);
    // A rival's country drawn by weight; null when no country has a weight.
    static std::shared_ptr<Country> GetRandomCountry();
    // Sorts the list by name in the current language, as the device's culture orders words.
    static void OrderByName();

    const engine::UIAtlas* GetAtlas() const;

    bool Deserialize(const engine::Json& data) override;

private:
    static void FillRivalCountries(const std::vector<std::shared_ptr<Country>>& countries);
};

} // namespace Module::Core::Extra
