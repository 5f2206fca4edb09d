/*
 * Checks the car catalogue: how an id leads to a group, when groups are loaded and unloaded, and
 * how rivals, versus cars, prices and posters are drawn from them. Groups load on first use and
 * stay in shared state, so many tests first check or set what is loaded and then look at the
 * effect of a single call. Some tests read the authored data, while others replace a group's cars
 * with small JSON lists to reach edge cases. The last test covers the garage environments, which
 * fall back to their first entry.
 */
#include "CatalogueTest.h"
#include "cars/catalogue/GarageEnvironmentData.h"
#include "data/records/PlayerCarsData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "support/LogCapture.h"

#include <optional>

namespace {

using Module::Cars::BonusCars;
using Module::Cars::Car;
using Module::Cars::CarDB;
using Module::Cars::CarGroup;
using Module::Cars::CarSettings;
using Module::Cars::ClassicCars;
using Module::Cars::GarageEnvironmentData;
using Module::Cars::GroupBCars;
using Module::Cars::LegendCars;
using Module::Cars::RallycrossCars;
using Module::Cars::WRCCars;

// The loops below cover just the groups listed here, so a group left out of this array goes
// untested by them.
constexpr CarGroup Groups[] = {CarGroup::CLASSIC, CarGroup::GRC,   CarGroup::LEGEND,
                               CarGroup::GROUP_B, CarGroup::BONUS, CarGroup::RX};

bool AnyGroupLoaded() {
    return std::any_of(std::begin(Groups), std::end(Groups), [](CarGroup group) { return CarDB::IsLoaded(group); });
}

// Asking for the list loads the group, which several tests rely on. The group must be a real one,
// because GetCarsByGroup gives null for an unknown value and the result is dereferenced. Null
// entries are skipped, and the returned pointers are borrowed from the catalogue.
std::vector<Car*> AuthoredCars(CarGroup group) {
    std::vector<Car*> cars;
    for (const auto& car : *CarDB::GetCarsByGroup(group)) {
        if (car) {
            cars.push_back(car.get());
        }
    }
    return cars;
}

class CarDBTest : public cars_test::CatalogueTest {};

TEST_F(CarDBTest, AnIdNamesItsGroupByRangeAndIdsBetweenRangesNameNone) {
    struct Case {
        std::int32_t id;
        std::optional<CarGroup> group;
    };
    // Both ends of a range are probed together with the round numbers between ranges: 10001 and
    // 19999 are RX, while 10000 and 20000 belong to no group.
    for (const Case& c :
         {Case{10001, CarGroup::RX},       Case{19999, CarGroup::RX},       Case{30001, CarGroup::CLASSIC},
          Case{499999, CarGroup::CLASSIC}, Case{500001, CarGroup::GRC},     Case{599999, CarGroup::GRC},
          Case{600001, CarGroup::BONUS},   Case{699999, CarGroup::BONUS},   Case{700001, CarGroup::LEGEND},
          Case{799999, CarGroup::LEGEND},  Case{800001, CarGroup::GROUP_B}, Case{899999, CarGroup::GROUP_B},
          Case{0, std::nullopt},           Case{-30001, std::nullopt},      Case{10000, std::nullopt},
          Case{20000, std::nullopt},       Case{30000, std::nullopt},       Case{500000, std::nullopt},
          Case{600000, std::nullopt},      Case{700000, std::nullopt},      Case{800000, std::nullopt},
          Case{900000, std::nullopt}}) {
        EXPECT_EQ(CarDB::GetGroup(c.id), c.group) << c.id;
    }
    EXPECT_TRUE(ClassicCars::Contains(499999));
    EXPECT_FALSE(ClassicCars::Contains(500000));
}

TEST_F(CarDBTest, LookupOutsideEveryRangeLoadsNothingAndInsideLoadsOnlyThatGroup) {
    EXPECT_EQ(CarDB::GetCar(25000), nullptr);
    EXPECT_EQ(CarDB::GetCar(0), nullptr);
    // This has to come before the next lookup, which does load a group.
    EXPECT_FALSE(AnyGroupLoaded());

    // The id lies in the CLASSIC range but no car has it, so the group is loaded to find out and
    // the answer is still null.
    EXPECT_EQ(CarDB::GetCar(499999), nullptr);
    EXPECT_TRUE(ClassicCars::IsLoaded());
    EXPECT_FALSE(WRCCars::IsLoaded());
    EXPECT_FALSE(RallycrossCars::IsLoaded());
}

TEST_F(CarDBTest, EveryAuthoredCarIsFoundByItsIdInTheGroupItsIdNames) {
    for (CarGroup group : Groups) {
        const std::vector<Car*> cars = AuthoredCars(group);
        // Without this check an empty group would pass, as the loop below would not run.
        EXPECT_FALSE(cars.empty()) << static_cast<int>(group);
        for (Car* car : cars) {
            EXPECT_EQ(CarDB::GetGroup(car->id), group) << car->id;
            EXPECT_EQ(car->group, group) << car->id;
            // Compares pointers, so the lookup must return the catalogue's own object and not a
            // copy.
            EXPECT_EQ(CarDB::GetCar(car->id), car) << car->id;
            // Fatal, because front() on an empty vector is undefined.
            ASSERT_FALSE(car->liveries.empty()) << car->id;
            EXPECT_EQ(car->liveries.front().id, 1) << car->id;
            EXPECT_FALSE(car->model.empty()) << car->id;
        }
    }
}

TEST_F(CarDBTest, AuthoredGroupsGiveAPlayableStart) {
    // The groups the game starts with hold at least five cars.
    EXPECT_GE(AuthoredCars(CarGroup::CLASSIC).size(), 5u);
    EXPECT_GE(AuthoredCars(CarGroup::RX).size(), 5u);
    for (CarGroup group : Groups) {
        const Module::Cars::CarSpecs& specs = CarDB::GetSpecs(group);
        // Fatal, because the checks after it dereference the profile.
        ASSERT_NE(specs.GetSpeedProfile(), nullptr) << static_cast<int>(group);
        EXPECT_EQ(specs.speedProfile->upgrades.size(), 4u) << static_cast<int>(group);
        for (const Module::Cars::UpgradeSpecs& level : specs.speedProfile->upgrades) {
            EXPECT_TRUE(level.curve.has_value() && level.curve->Length() > 1) << static_cast<int>(group);
        }
        for (const Module::Cars::CarSpecPriceParam& row : specs.repairPrices) {
            EXPECT_GT(row.gameNum, 0) << static_cast<int>(group);
            EXPECT_GT(row.price, 0) << static_cast<int>(group);
        }
        EXPECT_EQ(specs.upgradePrices.size(), 4u) << static_cast<int>(group);
    }
    // A car the player can be given, and a first upgrade the starting cash pays for.
    const std::vector<Car*> classic = AuthoredCars(CarGroup::CLASSIC);
    // A price of zero marks a car that costs nothing, so at least one CLASSIC car must have it.
    EXPECT_TRUE(std::any_of(classic.begin(), classic.end(), [](const Car* car) { return car->price == 0; }));
    const int firstUpgrade = CarDB::GetSpecs(CarGroup::CLASSIC).upgradePrices.front().specPrices.front();
    EXPECT_GT(firstUpgrade, 0);
    EXPECT_LE(firstUpgrade, DefaultSettings::Instance().defaultCash);
}

TEST_F(CarDBTest, AGroupWithoutCarsCountsFiveVersusCars) {
    CarDB empty;
    // With no cars the count falls back to 5, while the list itself is an empty optional, so the
    // count cannot be used to index the list.
    EXPECT_EQ(empty.GetVsCarsNum(), 5);
    EXPECT_FALSE(empty.GetVsCars().has_value());

    const std::vector<Car*> classic = AuthoredCars(CarGroup::CLASSIC);
    // The versus ids are set after the group has loaded and still take effect: the two CLASSIC ids
    // give a count of 2, in the order listed.
    modes.vsGames = {classic[1]->id, classic[2]->id};
    EXPECT_EQ(ClassicCars::Instance().data.GetVsCarsNum(), 2);
    EXPECT_EQ(ClassicCars::Instance().data.GetVsCars()->front(), classic[1]);
}

TEST_F(CarDBTest, MultipliersGrowWithTheCarLevel) {
    for (CarGroup group : Groups) {
        const Module::Cars::CarSpecs& specs = CarDB::GetSpecs(group);
        const float cash = static_cast<float>(specs.cashMultiplier);
        EXPECT_FLOAT_EQ(CarDB::GetPriceMultiplier(group, 0), cash);
        // Level 0 leaves the base value alone and level 2 multiplies it by 1.04 and 1.6, so a cash
        // multiplier of 10000 would become 16640.
        EXPECT_FLOAT_EQ(CarDB::GetPriceMultiplier(group, 2), cash * 1.04f * 1.6f);
        EXPECT_FLOAT_EQ(CarDB::GetDriftMultiplier(group, 0), specs.driftMultiplier);
        EXPECT_FLOAT_EQ(CarDB::GetDriftMultiplier(group, 3), specs.driftMultiplier * 1.9f);
    }
    // A value outside the enumeration reads CLASSIC.
    const auto unknown = static_cast<CarGroup>(9);
    EXPECT_FLOAT_EQ(CarDB::GetDriftMultiplier(unknown, 1), CarDB::GetDriftMultiplier(CarGroup::CLASSIC, 1));
    EXPECT_EQ(CarDB::GetSpeedProfile(unknown), CarDB::GetSpeedProfile(CarGroup::CLASSIC));
    // The car list does not share the fallback to CLASSIC: an unknown group has no list at all.
    EXPECT_EQ(CarDB::GetCarsByGroup(unknown), nullptr);
    EXPECT_EQ(CarDB::GetSpecs(unknown).cashMultiplier, 10000);
}

TEST_F(CarDBTest, UnloadKeepsThePlayersGroupAndTheBonusCars) {
    // The empty optional stands for a race without a player car. BONUS is included because it is
    // kept anyway, so that pass should leave one group loaded, not two.
    for (std::optional<CarGroup> player : {std::optional<CarGroup>(), std::optional(CarGroup::CLASSIC),
                                           std::optional(CarGroup::RX), std::optional(CarGroup::BONUS)}) {
        // The previous pass unloaded most groups, so each pass loads them all again before calling
        // Unload.
        for (CarGroup group : Groups) {
            CarDB::GetCarsByGroup(group);
        }
        CarSettings::Instance();
        race.playerCar = player ? AuthoredCars(*player).front() : nullptr;
        CarDB::Unload();
        for (CarGroup group : Groups) {
            // An empty optional compares unequal to every group, so without a player car just
            // BONUS may remain.
            EXPECT_EQ(CarDB::IsLoaded(group), group == CarGroup::BONUS || group == player)
                << "group " << static_cast<int>(group) << " with player group " << (player ? int(*player) : -1);
        }
        // The settings follow the player's car: they stay loaded when there is one and go when
        // there is none.
        EXPECT_EQ(CarSettings::IsLoaded(), player.has_value());
    }
}

TEST_F(CarDBTest, BackgroundLoadOfALoadedGroupCallsBackAtOnce) {
    ClassicCars::Instance();
    int calls = 0;
    CarDB::LoadInBackground(CarGroup::CLASSIC, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // The lock is taken once and released again even on this short path, but the cover is not
    // shown.
    EXPECT_EQ(ui.lockCount, 1);
    EXPECT_FALSE(ui.locked);
    EXPECT_EQ(ui.shown, 0);

    // An unknown group has nothing to load, so its callback also runs before the call returns.
    CarDB::LoadInBackground(static_cast<CarGroup>(9), [&] { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(ui.locked);
}

TEST_F(CarDBTest, BackgroundLoadRunsBehindTheCoverWithTheButtonsLocked) {
    int calls = 0;
    CarDB::LoadInBackground(CarGroup::RX, [&] { ++calls; });
    // Nothing may finish inside the call itself: the callback has to wait until frames have run.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(ui.locked);
    EXPECT_EQ(ui.shown, 1);
    EXPECT_EQ(ui.lastKey, "Cover.Loading");
    EXPECT_EQ(ui.lastAutoHide, 0.0f);

    RunFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(RallycrossCars::IsLoaded());
    EXPECT_EQ(ui.hidden, 1);
    EXPECT_FALSE(ui.locked);
}

TEST_F(CarDBTest, AFailedBackgroundLoadStillReleasesTheCoverAndTheLock) {
    ui.failCover = true;
    // Capture starts before the load so that the error logged on the way is caught.
    testing_support::LogCapture log;
    int calls = 0;
    CarDB::LoadInBackground(CarGroup::LEGEND, [&] { ++calls; });
    RunFrames(3);
    EXPECT_EQ(ui.hidden, 1);
    EXPECT_FALSE(ui.locked);
    // The callback reports success only, so a failed load must not run it even though the cover
    // and the lock are released.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log.Contains("no UI root for the cover"));
}

// Each pick stores its id in lastRivalCarId, and the next pick avoids that id. The first
// comparison is against null and passes trivially.
TEST_F(CarDBTest, RandomRivalIsNeverThePreviousOneWhileAnotherIsLeft) {
    Car* previous = nullptr;
    for (int pick = 0; pick < 30; ++pick) {
        Car* rival = CarDB::GetRandomCar(CarGroup::CLASSIC, true);
        ASSERT_NE(rival, nullptr);
        EXPECT_NE(rival, previous);
        EXPECT_FALSE(rival->IsPremium());
        EXPECT_EQ(CarDB::lastRivalCarId, rival->id);
        previous = rival;
    }
}

TEST_F(CarDBTest, RandomRivalFallsBackToAnyCarWhenOnlyThePreviousIsLeft) {
    // Replaces the loaded cars in memory with a null entry and one car. That car is also the
    // previous rival, so avoiding it would leave no candidate, and it is returned again.
    ClassicCars::Instance().data.Read(engine::Json::parse(R"({"cars": [null, {"id": 30001}]})"));
    CarDB::lastRivalCarId = 30001;
    EXPECT_EQ(CarDB::GetRandomCar(CarGroup::CLASSIC, false)->id, 30001);
    EXPECT_EQ(CarDB::lastRivalCarId, 30001);

    ClassicCars::Instance().data.Read(engine::Json::parse(R"({"cars": []})"));
    EXPECT_EQ(CarDB::GetRandomCar(CarGroup::CLASSIC, false), nullptr);
}

TEST_F(CarDBTest, BonusRivalAvoidsThePlayerAndThePreviousRival) {
    BonusCars::Instance().data.Read(engine::Json::parse(R"({"cars": [{"id": 600001}, {"id": 600002}]})"));
    // Leaving out the player's 600001 and the previous 600002 empties the list, so the pick falls
    // back to both cars, the player's included. Twenty picks are made so that both turn up, and
    // the stored rival has to stay 600002 for every pick to meet the same case.
    CarDB::lastRivalCarId = 600002;
    std::set<std::int32_t> seen;
    for (int pick = 0; pick < 20; ++pick) {
        seen.insert(CarDB::GetRandomBonusCar(600001)->id);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{600001, 600002}));
    EXPECT_EQ(CarDB::lastRivalCarId, 600002);

    // With one candidate left it is the answer, and the previous rival stays as it was.
    EXPECT_EQ(CarDB::GetRandomBonusCar(600002)->id, 600001);
    EXPECT_EQ(CarDB::lastRivalCarId, 600002);

    BonusCars::Instance().data.Read(
        engine::Json::parse(R"({"cars": [{"id": 600001}, {"id": 600002}, {"id": 600003}, {"id": 600004}]})"));
    // No car has the id -1, so the first pick chooses among three cars and each later pick between
    // the two that are neither the player's nor the previous rival.
    CarDB::lastRivalCarId = -1;
    for (int pick = 0; pick < 20; ++pick) {
        // Copied before the call, because the call overwrites the stored id.
        const std::int32_t previous = CarDB::lastRivalCarId;
        Car* rival = CarDB::GetRandomBonusCar(600001);
        EXPECT_NE(rival->id, 600001);
        EXPECT_NE(rival->id, previous);
        EXPECT_EQ(CarDB::lastRivalCarId, rival->id);
    }
    BonusCars::Instance().data.Read(engine::Json::parse(R"({"cars": []})"));
    EXPECT_EQ(CarDB::GetRandomBonusCar(600001), nullptr);
}

TEST_F(CarDBTest, VersusCarsAreFoundOnceAndKeptAcrossUnloading) {
    EXPECT_TRUE(CarDB::VsCars().empty());
    EXPECT_EQ(CarDB::GetPostersNum(), 0);

    std::vector<std::int32_t> ids;
    for (CarGroup group : {CarGroup::CLASSIC, CarGroup::RX, CarGroup::GRC}) {
        for (Car* car : AuthoredCars(group)) {
            if (ids.size() < 12) {
                ids.push_back(car->id);
            }
        }
    }
    ASSERT_EQ(ids.size(), 12u);
    modes.vsGames = ids;
    // 25000 lies in no group's range, so it must be skipped without taking up an index or adding
    // posters. The 12 real cars at 21 poster parts each give 252.
    modes.vsGames.insert(modes.vsGames.begin() + 3, 25000);
    EXPECT_EQ(CarDB::GetPostersNum(), 252);
    Car* third = CarDB::GetVSCarByIndex(2);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->id, ids[2]);
    EXPECT_EQ(CarDB::GetVSCar(ids[5])->id, ids[5]);
    // The 12 cars found fill indexes 0 to 11. Had the unknown id taken a slot, index 12 would hold
    // a car.
    EXPECT_EQ(CarDB::GetVSCarByIndex(12), nullptr);

    CarDB::Unload();
    EXPECT_FALSE(ClassicCars::IsLoaded());
    // The same pointer comes back and can still be read, so the versus list keeps its cars alive
    // after their group is unloaded. The last check shows that this lookup does not load the group
    // again.
    EXPECT_EQ(CarDB::GetVSCarByIndex(2), third);
    EXPECT_EQ(third->id, ids[2]);
    EXPECT_FALSE(ClassicCars::IsLoaded());
}

TEST_F(CarDBTest, VersusCarsOfEveryGroupButBonusAreCounted) {
    for (CarGroup group : Groups) {
        const std::vector<Car*> cars = AuthoredCars(group);
        modes.vsGames.push_back(cars.front()->id);
        modes.vsGames.push_back(cars.back()->id);
    }
    // Six groups add two ids each, which makes 12, and the two BONUS ids are left out.
    EXPECT_EQ(CarDB::GetVSCarsNum(), 10);
}

TEST_F(CarDBTest, LowQualityDataComesWithItsGroupsGlass) {
    Car* car = AuthoredCars(CarGroup::GRC).front();
    // Starts with a value so the test can tell that the call overwrites it; a failed lookup
    // further down has to clear it.
    std::string glass = "stale";
    const Module::Cars::CarOptimizationData* data = CarDB::GetOptimizationData(car->id, glass);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->carId, car->id);
    EXPECT_EQ(glass, WRCCars::Instance().data.optimization->glassMaterial);
    EXPECT_FALSE(glass.empty());
    EXPECT_EQ(data->liveries.size(), car->liveries.size());

    EXPECT_EQ(CarDB::GetOptimizationData(25000, glass), nullptr);
    EXPECT_TRUE(glass.empty());
    EXPECT_EQ(CarDB::GetOptimizationData(CarDB(), car->id), nullptr);
}

TEST_F(CarDBTest, CacheResetForgetsTheUncollectedPostersOfLoadedGroupsOnly) {
    Car* car = AuthoredCars(CarGroup::LEGEND).front();
    car->UnlockFree();
    // The first call fills the car's cached list, which is why the part collected next does not
    // show until ResetCache has run.
    EXPECT_EQ(car->GetUnCollectedPosterPartList().size(), 21u);
    // The saved record replaced behind the catalogue's back, as a reload does.
    PlayerDB::Cars().posterData.Collect(car->id, 5);
    EXPECT_EQ(car->GetUnCollectedPosterPartList().size(), 21u);
    CarDB::ResetCache();
    EXPECT_EQ(car->GetUnCollectedPosterPartList().size(), 20u);
    for (CarGroup group : Groups) {
        // The reset must not load a group merely to clear its cache.
        EXPECT_EQ(CarDB::IsLoaded(group), group == CarGroup::LEGEND) << static_cast<int>(group);
    }
}

TEST_F(CarDBTest, GarageEnvironmentsFallBackToTheFirst) {
    const GarageEnvironmentData* environments =
        engine::Resources::Load<GarageEnvironmentData>(GarageEnvironmentData::assetName);
    ASSERT_NE(environments, nullptr);
    // Fatal, because the second entry is indexed below.
    ASSERT_GE(environments->environments.size(), 2u);
    const auto& first = environments->environments.front();
    const auto& second = environments->environments[1];
    EXPECT_EQ(environments->Get(second.id), &second);
    EXPECT_EQ(environments->Get(7), &first);
    EXPECT_EQ(environments->GetCurrent(), &first);
    // A saved id that matches no environment gives the first one, just as an unknown id passed to
    // Get does.
    PlayerDB::Cars().SetGarageEnvironment(7);
    EXPECT_EQ(environments->GetCurrent(), &first);
    second.SetCurrent();
    EXPECT_TRUE(second.IsCurrent());
    EXPECT_EQ(environments->GetCurrent(), &second);
    // With no environments there is no first entry to fall back to, so the result is null.
    EXPECT_EQ(GarageEnvironmentData().Get(1), nullptr);
}

} // namespace
