/*
 * Loads the country list, finds countries by code and draws weighted random ones for rivals. The
 * draw rests on two pieces of static state, the code-to-weight table and the randomizer built from
 * it, which are filled on demand and must be reset together. The list itself belongs to the
 * resource instance and can be reloaded separately.
 */
#include "modes/extra/Countries.h"

#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/device/Culture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "foundation/utils/WeightedRandomizer.h"

#include <algorithm>

namespace Module::Core::Extra {

std::map<std::string, std::int32_t> Countries::rivalCountries;

namespace {

using RivalDraw = OstrelLib::Utils::WeightedRandomizer<std::string>;

// The weighted draw over the rival table, sorted once when the table is built.
std::optional<RivalDraw>& RivalCountryDraw() {
    static std::optional<RivalDraw> draw;
    return draw;
}

// Registered during static initialisation. Clearing both keeps a randomizer from outliving the
// table it was built from.
[[maybe_unused]] const bool rivalCountriesReset = engine::StaticState::AddReset([] {
    Countries::rivalCountries.clear();
    RivalCountryDraw().reset();
});

} // namespace

bool Countries::Deserialize(const engine::Json& data) {
    atlas = engine::JsonValue(data, "atlas", std::string());
    // The rival table is left alone, so a reload does not change the weights already in use.
    countries.clear();
    for (const Country& country : engine::JsonValue(data, "countries", std::vector<Country>{})) {
        countries.push_back(std::make_shared<Country>(country));
    }
    return true;
}

std::shared_ptr<Country> Countries::GetCountry(const std::string& code) {
    const std::vector<std::shared_ptr<Country>>& list = Instance().countries;
    if (list.empty()) {
        return nullptr;
    }
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Country>& c) { return c->Code == code; });
    // The end test comes before the dereference, so an unknown code safely gets the first country.
    return code.empty() || found == list.end() ? list.front() : *found;
}

void Countries::FillRivalCountries(const std::vector<std::shared_ptr<Country>>& list) {
    for (const std::shared_ptr<Country>& country : list) {
        if (country->weight != 0) {
            // emplace keeps the first weight when a code appears twice.
            rivalCountries.emplace(country->Code, country->weight);
        }
    }
}

std::shared_ptr<Country> Countries::GetRandomCountry() {
    if (rivalCountries.empty()) {
        FillRivalCountries(Instance().countries);
        // A newly filled table needs a new randomizer, so the old one is dropped and rebuilt
        // below.
        RivalCountryDraw().reset();
    }
    // Still empty after filling means no country has a weight, and there is nothing to draw from.
    if (rivalCountries.empty()) {
        return nullptr;
    }
    if (!RivalCountryDraw()) {
        RivalCountryDraw().emplace(RivalDraw::From(rivalCountries));
    }
    // From the game's shared stream, so a seeded race draws the same rivals every time.
    const std::optional<std::string> code = RivalCountryDraw()->TakeOne(engine::Random::Shared());
    // The code is looked up in the list as it is now; one no longer there gives the first country.
    return code ? GetCountry(*code) : nullptr;
}

void Countries::OrderByName() {
    std::vector<std::shared_ptr<Country>>& list = Instance().countries;
    const engine::Culture& culture = engine::Culture::Current();
    // Reorders the shared list itself, so the fallback in GetCountry is then the first country by
    // name. Equal names keep their order.
    std::stable_sort(list.begin(), list.end(),
                     [&](const std::shared_ptr<Country>& a, const std::shared_ptr<Country>& b) {
                         return culture.Compare(a->GetName(), b->GetName()) < 0;
                     });
}

const engine::UIAtlas* Countries::GetAtlas() const {
    return atlas.empty() ? nullptr : engine::Resources::Load<engine::UIAtlas>(atlas);
}

} // namespace Module::Core::Extra
