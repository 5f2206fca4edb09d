#pragma once

#include "data/PlayerDataTest.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "foundation/utils/WeightedRandomizer.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace modes_test {

// A fresh engine and player per test, seeded draws, and catalogues made in code in place of the content ones.
class CatalogueFixture : public data_test::PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        // Built once per run and cleared only by the game's shutdown: each test is a run of its own.
        Module::Core::Extra::Countries::rivalCountries.clear();
        Seed(7);
    }
    void TearDown() override {
        Module::Core::Extra::Countries::rivalCountries.clear();
        PlayerDataTest::TearDown();
    }

    static void Seed(std::uint32_t seed) {
        engine::Random::Shared().InitState(seed);
        OstrelLib::Utils::WeightedRandomizer<std::string>::_random().InitState(seed + 1);
    }

    struct CountryRow {
        std::string code;
        std::int32_t weight;
    };
    // A country catalogue of these codes and weights, each country named "<code> name", its flag "Flag_<code>".
    static Module::Core::Extra::Countries& MakeCountries(const std::vector<CountryRow>& rows) {
        auto catalogue = std::make_unique<Module::Core::Extra::Countries>();
        for (const CountryRow& row : rows) {
            auto country = std::make_shared<Module::Core::Extra::Country>();
            country->Code = row.code;
            country->Name = row.code + " name";
            country->spriteName = "Flag_" + row.code;
            country->weight = row.weight;
            catalogue->countries.push_back(std::move(country));
        }
        return *engine::Resources::Adopt(Module::Core::Extra::Countries::AssetName(), std::move(catalogue));
    }

    struct AvatarRow {
        std::int32_t id;
        std::int32_t levelLimit;
        std::int32_t price = 0;
        FundType priceType = FundType::Cash;
    };
    // An avatar catalogue of these rows, in this order, each sprite "Avatar_<id>".
    static Module::Core::Extra::Avatars& MakeAvatars(const std::vector<AvatarRow>& rows) {
        auto catalogue = std::make_unique<Module::Core::Extra::Avatars>();
        for (const AvatarRow& row : rows) {
            auto avatar = std::make_shared<Module::Core::Extra::Avatar>();
            avatar->Id = row.id;
            avatar->levelLimit = row.levelLimit;
            avatar->price = row.price;
            avatar->priceType = row.priceType;
            avatar->spriteName = "Avatar_" + std::to_string(row.id);
            catalogue->avatars.push_back(std::move(avatar));
        }
        return *engine::Resources::Adopt(Module::Core::Extra::Avatars::AssetName(), std::move(catalogue));
    }
};

} // namespace modes_test
