#include "modes/extra/Countries.h"

#include "engine/core/StaticState.h"
#include "engine/device/Culture.h"
#include "modes/extra/CatalogueFixture.h"
#include "ui/localization/Manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Module::Core::Extra::Countries;
using Module::Core::Extra::Country;
using Module::Localization::Manager;

namespace {

class CountriesTest : public modes_test::CatalogueFixture {};

TEST_F(CountriesTest, AnEmptyOrUnknownCodeGivesTheFirstCountry) {
    MakeCountries({{"US", 1}, {"DE", 1}, {"AL", 1}});
    const std::map<std::string, std::string> cases = {{"", "US"}, {"XX", "US"}, {"DE", "DE"}, {"AL", "AL"}};
    for (const auto& [code, expected] : cases) {
        ASSERT_NE(Countries::GetCountry(code), nullptr) << code;
        EXPECT_EQ(Countries::GetCountry(code)->Code, expected) << code;
    }
}

TEST_F(CountriesTest, AnEmptyCatalogueHasNoCountryToGive) {
    MakeCountries({});
    EXPECT_EQ(Countries::GetCountry(""), nullptr);
    EXPECT_EQ(Countries::GetCountry("AL"), nullptr);
    EXPECT_EQ(Countries::GetRandomCountry(), nullptr);
    Countries::OrderByName();
}

TEST_F(CountriesTest, RivalsComeFromWeightedCountriesInTheirProportions) {
    MakeCountries({{"AA", 0}, {"BB", 3}, {"CC", 1}});
    std::map<std::string, int> drawn;
    constexpr int Draws = 8000;
    for (int i = 0; i < Draws; ++i) {
        ++drawn[Countries::GetRandomCountry()->Code];
    }
    EXPECT_EQ(drawn.count("AA"), 0u);
    EXPECT_NEAR(drawn["BB"], Draws * 3 / 4, Draws / 40);
    EXPECT_NEAR(drawn["CC"], Draws / 4, Draws / 40);
}

TEST_F(CountriesTest, TheRivalTableIsBuiltOnceAndClearedAtShutdown) {
    Countries& catalogue = MakeCountries({{"AA", 2}, {"BB", 0}, {"AA", 9}});
    Countries::GetRandomCountry();
    EXPECT_EQ(Countries::rivalCountries, (std::map<std::string, std::int32_t>{{"AA", 2}}));
    catalogue.countries[1]->weight = 5;
    Countries::GetRandomCountry();
    EXPECT_EQ(Countries::rivalCountries, (std::map<std::string, std::int32_t>{{"AA", 2}}));
    engine::StaticState::ResetAll();
    EXPECT_TRUE(Countries::rivalCountries.empty());
}

TEST_F(CountriesTest, TheNameFollowsTheGamesLanguage) {
    Country& country = *MakeCountries({{"TR", 1}}).countries[0];
    country.Name = "Turkey";
    country.de = "Türkei";
    country.es = "Turquía";
    country.fr = "Turquie";
    country.pt = "Turquia";
    country.id = "Turki";
    country.it = "Turchia";
    country.tr = "Türkiye";
    const std::map<std::string, std::string> cases = {{"EN", "Turkey"},  {"DE", "Türkei"},  {"ES", "Turquía"},
                                                      {"FR", "Turquie"}, {"PT", "Turquia"}, {"ID", "Turki"},
                                                      {"IT", "Turchia"}, {"TR", "Türkiye"}};
    for (const auto& [language, name] : cases) {
        Manager::SetLanguage(language);
        EXPECT_EQ(country.GetName(), name) << language;
    }
}

TEST_F(CountriesTest, OrderByNameSortsAsTheCultureOrdersWords) {
    Countries& catalogue = MakeCountries({{"PL", 1}, {"AT", 1}, {"EG", 1}, {"AL", 1}});
    const std::map<std::string, std::string> germanNames = {
        {"PL", "Polen"}, {"AT", "Österreich"}, {"EG", "Ägypten"}, {"AL", "Albanien"}};
    for (const std::shared_ptr<Country>& country : catalogue.countries) {
        country->de = germanNames.at(country->Code);
    }
    Manager::SetLanguage("DE");
    engine::Culture::SetCurrent("de-DE");
    Countries::OrderByName();
    engine::Culture::SetCurrent(std::nullopt);
    std::vector<std::string> order;
    for (const std::shared_ptr<Country>& country : catalogue.countries) {
        order.push_back(country->Code);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"EG", "AL", "AT", "PL"}));
}

} // namespace
