/*
 * Checks the steps that bring an older player save up to date: a test builds a PlayerDataContainer
 * in memory, runs a step on it and reads back the records it changed. The steps take outside
 * facts, such as car prices, trophy maximums, season contents and offered languages, from
 * installed services, so the shared fixture installs fakes and a test fills them before it calls
 * the step. Rules with several outcomes are parameter tables whose rows pair an old state with the
 * expected result. Ledgers and balances are checked separately, because booking a sum need not
 * move a balance.
 */
#include "data/migration/VersionSteps.h"

#include "../PlayerDataTest.h"
#include "../records/GameModeFakes.h"
#include "MigrationFakes.h"
#include "data/migration/CupTrophies.h"
#include "data/records/PlayerDataContainer.h"
#include "data/settings/DefaultSettings.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace data_test {
namespace {

using Module::Cars::CarGroup;

// GoogleTest builds a new fixture object for each test, so what one test or table row writes into
// the fakes cannot reach the next.
class VersionStepsTest : public PlayerDataTest {
protected:
    // The booked sum of a currency under a tag; 0 when nothing is booked.
    static std::int32_t Booked(const PlayerInventoryData::Ledger& ledger, FundType type, const std::string& tag) {
        // Find can return null at either level. The ledger is const, so asking about a tag adds no
        // entry that a later check could take for a booking.
        const auto* tags = ledger.Find(type);
        const std::int32_t* sum = tags != nullptr ? tags->Find(tag) : nullptr;
        return sum != nullptr ? *sum : 0;
    }

    MigrationCatalogue catalogue;
    FakeTrophies trophies;
    FakeSeasons seasons;
    FakeLanguages languages;
    // The guards are declared after the fakes they refer to. Members are destroyed in reverse
    // order, so a guard goes before its fake does; swapping them would leave a service installed
    // whose object is gone.
    testing_support::ScopedService<CarCatalogueServices> installedCatalogue{catalogue};
    testing_support::ScopedService<TrophyServices> installedTrophies{trophies};
    testing_support::ScopedService<ProgressionServices> installedSeasons{seasons};
    testing_support::ScopedService<LocalizationServices> installedLanguages{languages};
};

// A booking is expected when the car is a versus car and its series is not yet won, so one of the
// three rows has booked set.
struct VersusPurchaseCase {
    bool vsCar;
    bool seriesWon;
    bool booked;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous. The other tables here are built
// the same way.
class VersusPurchaseTable : public VersionStepsTest, public testing::WithParamInterface<VersusPurchaseCase> {};

TEST_P(VersusPurchaseTable, VersusCarsStillRacingAreRecordedAsBoughtAndBooked) {
    // The save holds no price for car 7, so the 120 Gold in the purchase record and in the spent
    // ledger must both come from this catalogue entry.
    catalogue.cars[7] = {
        .vsCar = GetParam().vsCar, .priceType = FundType::Gold, .price = 120, .vsComplete = GetParam().seriesWon};
    PlayerDataContainer data;
    data.Cars.cars[7].id = 7;
    VersionSteps::Migrate_0_900(data);
    EXPECT_EQ(data.Cars.IsCarPurchased(7), GetParam().booked);
    EXPECT_EQ(Booked(data.Inventory.spent, FundType::Gold, "car_purchase"), GetParam().booked ? 120 : 0);
    // satildi holds the price paid by car id. Find has nothing to point at for a car that was not
    // recorded, so it is dereferenced only in the row that expects a purchase.
    if (GetParam().booked) {
        EXPECT_EQ(*data.Cars.satildi.Find(7), Currency(FundType::Gold, 120));
    }
}

INSTANTIATE_TEST_SUITE_P(Cars, VersusPurchaseTable,
                         testing::Values(VersusPurchaseCase{true, false, true}, VersusPurchaseCase{true, true, false},
                                         VersusPurchaseCase{false, false, false}));

// A row offers a single trophy slot. The old save could earn several kinds of trophy, and offering
// one at a time ties the count to one rule.
struct TrophyCase {
    const char* name;
    TrophySlot slot;
    // Below 0 the slot is not offered at all, which is a different case from an offered slot whose
    // maximum is 0.
    std::int32_t maxCount;
    std::int32_t expected; // 0: not granted
};

class CupTrophyTable : public VersionStepsTest, public testing::WithParamInterface<TrophyCase> {
protected:
    // Old cups of 3 championships, 9 drift wins and 8 versus events; 5 versus races played in a running series;
    // level 25; one poster of 21 parts and one of 20; cars upgraded 18, 7 and 0 times; 2 versus and 1 bonus
    // series completed.
    static PlayerDataContainer OldSave() {
        PlayerDataContainer data;
        data.Collection.cups[CupTrophies::ChampionshipKey] = 3;
        data.Collection.cups[CupTrophies::DriftKey] = 9;
        data.Collection.cups[CupTrophies::VSEventKey] = 8;
        // Series 4 is not among the completed ones, so its 5 summaries are races of a running
        // series. They come off the 8 versus events of the old cup: 8 - 5 = 3.
        data.Games.vsGames[4].summaries.resize(5);
        data.Profile.SetLevel(25);
        // Of these two posters, with 21 and 20 parts, one counts towards the collector trophy, so
        // the sizes mark the limit and should not be changed casually.
        data.Cars.posterData.collected[1] = std::vector<std::int32_t>(21, 1);
        data.Cars.posterData.collected[2] = std::vector<std::int32_t>(20, 1);
        // The three upgrade counts feed two rows, 3 silver and 1 gold trophies in total, so
        // changing one of them can affect both.
        data.Cars.cars[1].upgradedNum = 18;
        data.Cars.cars[2].upgradedNum = 7;
        data.Cars.cars[3].upgradedNum = 0;
        data.Games.completedVSGames = {1, 2};
        data.Games.completedBonusGames = {9};
        return data;
    }
};

TEST_P(CupTrophyTable, CupsAndProgressBecomeTrophiesWithinTheirMaximum) {
    constexpr std::int32_t TrophyId = 500;
    // A negative maximum leaves the slot out of the fake, so Convert finds no trophy for it. With
    // 0 the trophy exists but has no room. Both must end without a grant.
    if (GetParam().maxCount >= 0) {
        trophies.trophies[GetParam().slot] = {TrophyId, GetParam().maxCount};
    }
    PlayerDataContainer data = OldSave();
    CupTrophies::Convert(data);
    EXPECT_EQ(data.Collection.GetCollectedTrophyNum(TrophyId), GetParam().expected) << GetParam().name;
    // Three old counters go in. What remains is one entry if the offered trophy was granted and
    // none otherwise, so the old keys go even when nothing replaces them.
    EXPECT_EQ(data.Collection.cups.size(), GetParam().expected > 0 ? 1u : 0u) << "the old counters are gone";
}

// The maximum caps the count: 9 drift wins against 5 give 5. Level 25 gives 2 gold and 23 silver
// trophies, which add up to 25, so levels rewarded in gold come off the silver count. The silver
// row needs its maximum of 100, since 10 would hide that number.
INSTANTIATE_TEST_SUITE_P(Trophies, CupTrophyTable,
                         testing::Values(TrophyCase{"championship", TrophySlot::ChampionshipCup, 10, 3},
                                         TrophyCase{"drift over its maximum", TrophySlot::DriftCup, 5, 5},
                                         TrophyCase{"maximum 0", TrophySlot::DriftCup, 0, 0},
                                         TrophyCase{"no longer offered", TrophySlot::DriftCup, -1, 0},
                                         TrophyCase{"versus events less the series races", TrophySlot::VSEventCup, 10,
                                                    3},
                                         TrophyCase{"gold levels", TrophySlot::LevelUpTrophyGold, 10, 2},
                                         TrophyCase{"silver levels", TrophySlot::LevelUpTrophySilver, 100, 23},
                                         TrophyCase{"collector", TrophySlot::CollectorTrophy, 10, 1},
                                         TrophyCase{"silver upgrades", TrophySlot::CarUpgradeTrohpySilver, 10, 3},
                                         TrophyCase{"gold upgrades", TrophySlot::CarUpgradeTrophyGold, 10, 1},
                                         TrophyCase{"versus series", TrophySlot::VSRacesCompleteCup, 10, 2},
                                         TrophyCase{"bonus series", TrophySlot::BonusRacesCompleteCup, 10, 1}));

// With no trophy set to convert into, the save must stay as it was: the drift counter survives and
// level 25 adds nothing, which leaves one entry in cups.
TEST_F(VersionStepsTest, WithoutATrophySetTheOldCupsAreKept) {
    TrophyServices* trophySet = TrophyServices::Install(nullptr);
    PlayerDataContainer data;
    data.Collection.cups[CupTrophies::DriftKey] = 9;
    data.Profile.SetLevel(25);
    CupTrophies::Convert(data);
    // Put back before the assertions, because a failing ASSERT_EQ leaves the test at once and
    // would skip a later reinstall.
    TrophyServices::Install(trophySet);
    ASSERT_EQ(data.Collection.cups.size(), 1u);
    EXPECT_EQ(*data.Collection.cups.Find(CupTrophies::DriftKey), 9);
}

// The maximum of 100 leaves plenty of room, so the 0 can only come from the level: the starting
// level is not one the player has gained.
TEST_F(VersionStepsTest, LevelOneGivesNoLevelTrophies) {
    trophies.trophies[TrophySlot::LevelUpTrophySilver] = {1, 100};
    PlayerDataContainer data;
    data.Profile.SetLevel(1);
    CupTrophies::Convert(data);
    EXPECT_EQ(data.Collection.GetCollectedTrophyNum(1), 0);
}

// completedSeasons serves as the index of the current season, so 1 selects groups[1] and needs a
// record at careerGames[1]. The first run finds no career records and unlocks nothing; after
// resize(2) the same step on the same save unlocks both groups.
TEST_F(VersionStepsTest, CurrentSeasonGroupsUnlockTheirVersusRaces) {
    seasons.groups[1] = {CarGroup::GRC, CarGroup::LEGEND};
    PlayerDataContainer data;
    data.Games.completedSeasons = 1;
    VersionSteps::Migrate_0_910(data);
    EXPECT_FALSE(data.Games.IsCarGroupUnlocked(CarGroup::GRC)) << "no career records";
    data.Games.careerGames.resize(2);
    VersionSteps::Migrate_0_910(data);
    EXPECT_TRUE(data.Games.IsCarGroupUnlocked(CarGroup::GRC));
    EXPECT_TRUE(data.Games.IsCarGroupUnlocked(CarGroup::LEGEND));
}

// A loan counts as untouched when the balance still equals it and the earned ledger is empty. It
// is then cleared and, for cash and gold, booked as earned.
struct TutorialLoanCase {
    FundType type;
    std::int32_t balance;
    std::int32_t loan;
    bool ledgerPresent;
    std::int32_t expectedLoan;
    std::int32_t expectedBooked;
};

class TutorialLoanTable : public VersionStepsTest, public testing::WithParamInterface<TutorialLoanCase> {};

TEST_P(TutorialLoanTable, UntouchedTutorialLoansBecomeEarnings) {
    const TutorialLoanCase& c = GetParam();
    PlayerDataContainer data;
    PlayerInventoryData& inventory = data.Inventory;
    // References to the fields of the tested currency let one body cover all three. They stay
    // valid across the step because it changes the container in place.
    std::int32_t& balance = c.type == FundType::Cash   ? inventory.cash
                            : c.type == FundType::Gold ? inventory.gold
                                                       : inventory.credits;
    std::int32_t& loan = c.type == FundType::Cash   ? inventory.loanCash
                         : c.type == FundType::Gold ? inventory.loanGold
                                                    : inventory.loanCredits;
    balance = c.balance;
    loan = c.loan;
    if (c.ledgerPresent) {
        // An earning under an unrelated tag is enough to keep the loan: 40000 against 40000 stays
        // a loan once this entry exists.
        inventory.earned[FundType::Cash]["career_go"] = 5;
    }
    VersionSteps::Migrate_0_960(data);
    EXPECT_EQ(loan, c.expectedLoan);
    EXPECT_EQ(Booked(inventory.earned, c.type, "tutorial_game_over"), c.expectedBooked);
    EXPECT_EQ(balance, c.balance) << "only booked, the balance stays";
}

// A balance of 41000 against a loan of 40000 keeps the loan, since the two must be equal. Credits
// differ in the booking: 10 against 10 clears the loan, yet nothing appears under
// tutorial_game_over.
INSTANTIATE_TEST_SUITE_P(Loans, TutorialLoanTable,
                         testing::Values(TutorialLoanCase{FundType::Cash, 40000, 40000, false, 0, 40000},
                                         TutorialLoanCase{FundType::Cash, 40000, 40000, true, 40000, 0},
                                         TutorialLoanCase{FundType::Cash, 41000, 40000, false, 40000, 0},
                                         TutorialLoanCase{FundType::Gold, 50, 50, false, 0, 50},
                                         TutorialLoanCase{FundType::Credits, 10, 10, false, 0, 0},
                                         TutorialLoanCase{FundType::Credits, 11, 10, false, 10, 0}));

struct PurchasedCarsCase {
    // Becomes the first entry of the version history, ahead of 955. A save that began at 890 gets
    // the correction, one that began at 920 does not.
    std::int32_t oldestVersion;
    bool alreadyBooked;
    std::int32_t expectedFixCash;
    bool recordedAsBought;
};

class PurchasedCarsTable : public VersionStepsTest, public testing::WithParamInterface<PurchasedCarsCase> {};

// Booking follows Inventory.purchasedCars and not the garage: car 2 has no garage record, yet its
// 90 Gold is booked. The price goes into the spent field of the garage records in all rows, even
// where the history starts at 920 and nothing is booked.
TEST_P(PurchasedCarsTable, CarsBoughtBefore900AreBookedAndRecordTheirPrice) {
    catalogue.cars[1] = {.priceType = FundType::Cash, .price = 30000};
    catalogue.cars[2] = {.priceType = FundType::Gold, .price = 90};
    catalogue.cars[3] = {.priceType = FundType::Credits, .price = 4};
    PlayerDataContainer data;
    data.Profile.versionHistory = {GetParam().oldestVersion, 955};
    data.Inventory.purchasedCars = {1, 2, 3, 8}; // 8 is not in the catalogue
    data.Cars.cars[1].id = 1;
    data.Cars.cars[3].id = 3;
    if (GetParam().alreadyBooked) {
        // An existing car_purchase entry stops the correction although its 1 is far below the
        // prices, so it is the presence of the entry that counts. The cars are still recorded as
        // bought.
        data.Inventory.spent[FundType::Cash]["car_purchase"] = 1;
    }
    VersionSteps::Migrate_0_960(data);

    const PlayerInventoryData& inventory = data.Inventory;
    EXPECT_EQ(Booked(inventory.earned, FundType::Cash, "fix_inv_car"), GetParam().expectedFixCash);
    EXPECT_EQ(Booked(inventory.earned, FundType::Gold, "fix_inv_car"), GetParam().expectedFixCash > 0 ? 90 : 0);
    EXPECT_EQ(data.Cars.cars.Find(1)->spent, Currency(FundType::Cash, 30000));
    EXPECT_EQ(data.Cars.cars.Find(3)->spent, Currency(FundType::Credits, 4));
    EXPECT_EQ(data.Cars.IsCarPurchased(1), GetParam().recordedAsBought);
    EXPECT_EQ(data.Cars.IsCarPurchased(3), GetParam().recordedAsBought) << "recorded once a purchase is booked";
    EXPECT_FALSE(data.Cars.IsCarPurchased(8));
}

INSTANTIATE_TEST_SUITE_P(Cars, PurchasedCarsTable,
                         testing::Values(PurchasedCarsCase{890, false, 30000, true},
                                         PurchasedCarsCase{920, false, 0, false},
                                         PurchasedCarsCase{890, true, 0, true}));

// Both ledgers grow by the same 30000 + 5000 = 35000. Earned less spent therefore stays level, and
// the cash balance of 0 needs no loan to explain it.
TEST_F(VersionStepsTest, PurchasedCarsBookingBalancesTheLedger) {
    catalogue.cars[1] = {.priceType = FundType::Cash, .price = 30000};
    catalogue.cars[2] = {.priceType = FundType::Cash, .price = 5000};
    PlayerDataContainer data;
    data.Profile.versionHistory = {880};
    data.Inventory.purchasedCars = {1, 2};
    VersionSteps::Migrate_0_960(data);
    EXPECT_EQ(Booked(data.Inventory.earned, FundType::Cash, "fix_inv_car"), 35000);
    EXPECT_EQ(Booked(data.Inventory.spent, FundType::Cash, "car_purchase"), 35000);
    EXPECT_EQ(data.Inventory.loanCash, 0) << "the correction opens no loan";
}

struct StartingBalanceCase {
    std::int32_t cash;
    const char* earnedTag; // nullptr: nothing earned
    bool carBought;
    std::int32_t expectedCash;
};

class StartingBalanceTable : public VersionStepsTest, public testing::WithParamInterface<StartingBalanceCase> {};

TEST_P(StartingBalanceTable, MissingStartingBalancesAreGrantedOnce) {
    const DefaultSettings& defaults = DefaultSettings::Instance();
    PlayerDataContainer data;
    data.Inventory.cash = GetParam().cash;
    // Gold and credits start exactly at their defaults, so cash is the one balance that can be
    // found too low.
    data.Inventory.gold = defaults.defaultGold;
    data.Inventory.credits = defaults.defaultCredits;
    if (GetParam().earnedTag != nullptr) {
        data.Inventory.earned[FundType::Cash][GetParam().earnedTag] = 1;
    }
    if (GetParam().carBought) {
        data.Cars.satildi[1] = Currency(FundType::Cash, 100);
    }
    VersionSteps::Migrate_1020(data);
    EXPECT_EQ(data.Inventory.cash, GetParam().expectedCash);
    EXPECT_EQ(data.Inventory.gold, defaults.defaultGold) << "not below its default";
}

// The grant is added to what is there: 100 becomes 40100, it is not raised to 40000. Earnings
// under first_default or tutorial_game_over block it, and so does a car in satildi; career_go does
// not. A balance of 40000 is not below the default and gets nothing.
INSTANTIATE_TEST_SUITE_P(Balances, StartingBalanceTable,
                         testing::Values(StartingBalanceCase{100, nullptr, false, 100 + 40000},
                                         StartingBalanceCase{100, "first_default", false, 100},
                                         StartingBalanceCase{100, "tutorial_game_over", false, 100},
                                         StartingBalanceCase{100, "career_go", false, 100 + 40000},
                                         StartingBalanceCase{100, nullptr, true, 100},
                                         StartingBalanceCase{40000, nullptr, false, 40000}));

// Codes match by exact case, so DE stays while de falls back to EN. Stored values may also be
// language names, such as Deutsch or Türkçe, and whatever is not recognised ends as EN.
TEST(LanguageCodes, StoredValuesAndDeviceLanguagesBecomeCodes) {
    const std::vector<std::pair<std::string, std::string>> stored = {
        {"", "EN"},           {"DE", "DE"}, {"Deutsch", "DE"}, {"Türkçe", "TR"},
        {"Indonesian", "ID"}, {"xx", "EN"}, {"de", "EN"}};
    for (const auto& [value, code] : stored) {
        EXPECT_EQ(LocalizationServices::GetLangCodeFromVal(value), code) << value;
    }
    const std::vector<std::pair<std::string, std::string>> devices = {
        {"Turkish", "TR"}, {"Indonesian", "ID"}, {"English", "EN"}, {"Japanese", "EN"}, {"Unknown", "EN"}};
    for (const auto& [device, code] : devices) {
        EXPECT_EQ(LocalizationServices::CodeOfDeviceLanguage(device), code) << device;
    }
}

TEST_F(VersionStepsTest, LanguageSetterStoresOnlyOfferedLanguages) {
    languages.offered = {"DE", "EN"};
    const std::vector<std::pair<std::string, std::string>> cases = {{"DE", "DE"}, {"TR", "EN"}, {"", "EN"}};
    for (const auto& [code, stored] : cases) {
        PlayerSettingsData settings;
        // Starts from a value that no case expects, so a setter that left the field alone would
        // fail even for a language that is not offered.
        settings.language = "xx";
        languages.SetLanguage(settings, code);
        EXPECT_EQ(settings.language, stored) << code;
    }
}

using LanguageStep = void (*)(PlayerDataContainer&);

struct LanguageCase {
    const char* name;
    // A function pointer lets one table run several version steps through the same test body.
    LanguageStep step;
    std::string stored;
    std::string device;
    std::vector<std::string> offered;
    std::string expected;
};

class LanguageTable : public VersionStepsTest, public testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageTable, LanguageStepsNormaliseAndPreferTheDeviceLanguage) {
    languages.device = GetParam().device;
    languages.offered = GetParam().offered;
    PlayerDataContainer data;
    data.Settings.language = GetParam().stored;
    GetParam().step(data);
    EXPECT_EQ(data.Settings.language, GetParam().expected) << GetParam().name;
}

// The shorter list lacks ES and PT, which is what makes the rows with those device languages fall
// back to EN.
const std::vector<std::string> All{"DE", "EN", "ES", "FR", "ID", "IT", "PT", "TR"};
const std::vector<std::string> EnglishAndGerman{"DE", "EN"};

// MigrateLanguage takes the settings alone; this wrapper gives it the container signature that
// LanguageStep requires.
void MigrateLanguageOnly(PlayerDataContainer& data) {
    VersionSteps::MigrateLanguage(data.Settings);
}

// MigrateLanguage and 1100 let the device language replace English but keep another chosen
// language: EN on an FR device becomes FR, DE stays DE. Steps 1260 and 1340 go further for the one
// language each row names: DE becomes TR on a Turkish device and IT becomes PT on a Portuguese
// one, while 1260 on an Italian device changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Languages, LanguageTable,
    testing::Values(LanguageCase{"name to code", MigrateLanguageOnly, "Deutsch", "Spanish", All, "DE"},
                    LanguageCase{"English on a Spanish device", MigrateLanguageOnly, "English", "ES", All, "ES"},
                    LanguageCase{"device language not offered", MigrateLanguageOnly, "EN", "ES", EnglishAndGerman,
                                 "EN"},
                    LanguageCase{"unknown value", MigrateLanguageOnly, "Klingon", "EN", All, "EN"},
                    LanguageCase{"1100 French device", VersionSteps::Migrate_1100, "EN", "FR", All, "FR"},
                    LanguageCase{"1100 keeps a chosen language", VersionSteps::Migrate_1100, "DE", "FR", All, "DE"},
                    LanguageCase{"1100 offers only what has tables", VersionSteps::Migrate_1100, "EN", "PT",
                                 EnglishAndGerman, "EN"},
                    LanguageCase{"1110 Indonesian device", VersionSteps::Migrate_1110, "EN", "ID", All, "ID"},
                    LanguageCase{"1260 Turkish device", VersionSteps::Migrate_1260, "DE", "TR", All, "TR"},
                    LanguageCase{"1260 other device", VersionSteps::Migrate_1260, "DE", "IT", All, "DE"},
                    LanguageCase{"1340 Portuguese device", VersionSteps::Migrate_1340, "IT", "PT", All, "PT"}));

TEST_F(VersionStepsTest, WithoutTablesOnlyEnglishIsChosen) {
    LocalizationServices::Install(nullptr); // the fixture puts its fake back afterwards
    testing_support::ScopedEnvironment environment;
    // With no localization service installed the device language is read from the environment, so
    // LC_ALL plays first a Spanish and later a Turkish device.
    environment.Set("LC_ALL", "es_ES.UTF-8");
    PlayerDataContainer data;
    data.Settings.language = "Deutsch";
    VersionSteps::MigrateLanguage(data.Settings);
    EXPECT_EQ(data.Settings.language, "DE") << "a stored language is kept";
    data.Settings.language = "English";
    VersionSteps::MigrateLanguage(data.Settings);
    EXPECT_EQ(data.Settings.language, "EN") << "Spanish has no table";
    environment.Set("LC_ALL", "tr_TR.UTF-8");
    data.Settings.language = "DE";
    VersionSteps::Migrate_1260(data);
    EXPECT_EQ(data.Settings.language, "DE") << "Turkish is not offered: the chosen language stays";
}

using CareerStep = void (*)(PlayerDataContainer&);

struct CareerRepairCase {
    const char* name;
    CareerStep step;
    std::vector<std::int32_t> savedTracks;
    std::vector<std::int32_t> expectedTracks;
};

class CareerRepairTable : public VersionStepsTest, public testing::WithParamInterface<CareerRepairCase> {};

// The current event is the first one not completed in season completedSeasons, here
// careerGames[1][1]. The completed event before it shows that the repair touches nothing else.
TEST_P(CareerRepairTable, CurrentCareerEventTakesItsTracksFromTheEvent) {
    FakeCareerSeason season(1);
    // A race's second value, where present, replaces its first, so these three races give the
    // tracks 11, 5 and 13.
    season.events[1].races = {{11, std::nullopt}, {12, 5}, {13, std::nullopt}};
    seasons.seasons[1] = &season;
    PlayerDataContainer data;
    data.Games.completedSeasons = 1;
    data.Games.careerGames.resize(2);
    data.Games.careerGames[1].resize(2);
    data.Games.careerGames[1][0].completed = true;
    data.Games.careerGames[1][0].tracks = {1};
    data.Games.careerGames[1][1].tracks = GetParam().savedTracks;
    GetParam().step(data);
    EXPECT_EQ(data.Games.careerGames[1][1].tracks, GetParam().expectedTracks) << GetParam().name;
    EXPECT_EQ(data.Games.careerGames[1][0].tracks, std::vector<std::int32_t>{1}) << "a completed event stays";
}

// The steps differ in when they overwrite. 1100 fills an empty list, 1130 replaces saved tracks
// but leaves an empty list empty, and FixCareerData compares lengths: {1, 2} against three races
// is replaced, while {1, 2, 3} stays although its values differ.
INSTANTIATE_TEST_SUITE_P(
    Career, CareerRepairTable,
    testing::Values(CareerRepairCase{"1100 sets", VersionSteps::Migrate_1100, {}, {11, 5, 13}},
                    CareerRepairCase{"1130 fixes saved tracks", VersionSteps::Migrate_1130, {1, 2, 3}, {11, 5, 13}},
                    CareerRepairCase{"1130 leaves an event without tracks", VersionSteps::Migrate_1130, {}, {}},
                    CareerRepairCase{"fix of a mismatch", VersionSteps::FixCareerData, {1, 2}, {11, 5, 13}},
                    CareerRepairCase{"fix leaves a match", VersionSteps::FixCareerData, {1, 2, 3}, {1, 2, 3}}));

TEST_F(VersionStepsTest, CareerRepairSkipsWhatIsMissing) {
    PlayerDataContainer data;
    data.Games.completedSeasons = 0;
    data.Games.careerGames.resize(1);
    data.Games.careerGames[0].resize(1);
    data.Games.careerGames[0][0].completed = true; // every event done: the current index has no record
    FakeCareerSeason season(0);
    // The catalogue does have an event at index 1, so in this first half the missing record alone
    // must stop the repair.
    season.events[1].races = {{11, std::nullopt}};
    seasons.seasons[0] = &season;
    VersionSteps::Migrate_1100(data);
    VersionSteps::FixCareerData(data);
    EXPECT_TRUE(data.Games.careerGames[0][0].tracks.empty());
    // The second half turns the gap round: event 0 is open again and has a record, but there is no
    // season to take tracks from.
    seasons.seasons.clear();
    data.Games.careerGames[0][0].completed = false;
    VersionSteps::Migrate_1100(data);
    EXPECT_TRUE(data.Games.careerGames[0][0].tracks.empty()) << "no catalogue season";
}

} // namespace
} // namespace data_test
