#pragma once

#include "cars/CarsComponents.h"
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarCatalogueService.h"
#include "cars/catalogue/CarDB.h"
#include "cars/services/GameModeServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/services/CarCatalogueServices.h"
#include "engine/core/StaticState.h"
#include "engine/math/Random.h"
#include "engine/storage/DataFolder.h"
#include "foundation/time/UTCTime.h"
#include "support/EngineTest.h"
#include "support/ScopedService.h"

#include <cstdint>
#include <filesystem>

namespace race_test {

// The running game mode as a race type would set it up.
class FakeMode : public Module::Core::GameModeServices {
public:
    bool Exists() override { return true; }
    bool IsLoopChapter() override { return loop; }
    bool IsRallycrossGameType() override { return rallycross; }
    bool IsTutorial() override { return tutorial; }
    bool IsVSMode() override { return versus; }
    int TargetLaps() override { return laps; }
    Module::Core::Difficulty RaceDifficulty() override { return difficulty; }
    int RequiredCarLevel() override { return requiredLevel; }
    bool IsHardRace() override { return hard; }
    bool IsRankMatch() override { return rankMatch; }
    bool IsBonusMode() override { return bonus; }
    bool ForceRepair(int) override { return forceRepair; }

    bool loop = true;
    bool rallycross = false;
    bool tutorial = false;
    bool versus = false;
    int laps = 3;
    Module::Core::Difficulty difficulty = Module::Core::Difficulty::Medium;
    int requiredLevel = 0;
    bool hard = false;
    bool rankMatch = false;
    bool bonus = false;
    bool forceRepair = false;
};

// A fresh engine, an empty data folder, the catalogue from the content, a seeded random source and a game mode.
class RaceFixture : public testing_support::EngineTest {
protected:
    static constexpr std::int32_t ClassicCarId = 30001;

    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        UTCTime::SetTime(1'900'000'000);
        engine::Random::Shared().InitState(20240611);
        Module::Cars::CarCatalogueService::Install();
        Module::Cars::RegisterCarsComponents();
    }
    void TearDown() override {
        CarCatalogueServices::Install(nullptr);
        EngineTest::TearDown();
        // The player's racer and the run's raced cars go with the run.
        engine::StaticState::ResetAll();
    }

    // The catalogue car, unlocked in the player's garage with every part at the percentage.
    static Module::Cars::Car& OwnedCar(std::int32_t id, int partPercent) {
        Module::Cars::Car& car = *Module::Cars::CarDB::GetCar(id);
        PlayerDB::Cars().UnlockFree(id, 1);
        for (BodyPartData& part : car.Data().parts) {
            part.value = static_cast<std::uint8_t>(partPercent);
        }
        return car;
    }

    FakeMode mode;

private:
    testing_support::ScopedService<Module::Core::GameModeServices> installedMode{mode};
};

} // namespace race_test
