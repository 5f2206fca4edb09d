#pragma once

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarCatalogueService.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarGroups.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/services/CarModeServices.h"
#include "cars/services/CarOnlineServices.h"
#include "cars/services/CarRaceServices.h"
#include "cars/services/CarStoreServices.h"
#include "cars/services/CarUiServices.h"
#include "data/PlayerDB.h"
#include "engine/math/Random.h"
#include "engine/storage/DataFolder.h"
#include "foundation/time/UTCTime.h"
#include "support/EngineTest.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace cars_test {

// Versus series and bonus games by car id, as a game-mode database would hold them.
class FakeModes : public CarModeServices {
public:
    std::vector<std::int32_t> vsGames;
    std::set<std::int32_t> completedVs;
    std::set<std::int32_t> bonusGames;
    std::set<std::int32_t> completedBonus;

    std::vector<std::int32_t> VSGameCarIds() override { return vsGames; }
    int GetVSGameIndex(std::int32_t carId) override {
        auto found = std::find(vsGames.begin(), vsGames.end(), carId);
        return found != vsGames.end() ? static_cast<int>(found - vsGames.begin()) : -1;
    }
    bool IsVSGameCompleted(std::int32_t carId) override { return HasVSGame(carId) && completedVs.contains(carId); }
    bool HasBonusGame(std::int32_t carId) override { return bonusGames.contains(carId); }
    bool IsBonusGameCompleted(std::int32_t carId) override {
        return HasBonusGame(carId) && completedBonus.contains(carId);
    }
};

// The button lock and loading cover as the UI would show them; the cover can be made to fail.
class FakeUi : public CarUiServices {
public:
    bool locked = false;
    int lockCount = 0;
    int shown = 0;
    int hidden = 0;
    bool failCover = false;

    void SetButtonsLocked(bool value) override {
        locked = value;
        lockCount += value ? 1 : 0;
    }
    engine::Task<void> ShowLoadingCover(std::string messageKey, float autoHideDelay) override {
        lastKey = messageKey;
        lastAutoHide = autoHideDelay;
        ++shown;
        if (failCover) {
            throw std::runtime_error("no UI root for the cover");
        }
        co_return;
    }
    void HideLoadingCover() override { ++hidden; }

    std::string lastKey;
    float lastAutoHide = -1.0f;
};

class FakeRace : public CarRaceServices {
public:
    const Module::Cars::Car* playerCar = nullptr;
    const Module::Cars::Car* PlayerCar() override { return playerCar; }
};

class FakeStore : public CarStoreServices {
public:
    std::set<std::int32_t> purchased;
    bool IsCarProductPurchased(std::int32_t carId, bool offer) override { return !offer && purchased.contains(carId); }
};

class FakeOnline : public CarOnlineServices {
public:
    std::vector<std::string> unlocks;
    void LogCarUnlock(const std::string& analyticsName) override { unlocks.push_back(analyticsName); }
};

// A fresh engine, an empty data folder, a game clock of its own and the catalogue's services faked, per test. The
// groups load from the authored content unless a test replaces a group's record by a fixture.
class CatalogueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        // Far from every other test's clock, so no earlier write holds this test's saves back.
        static std::int64_t nextStart = 1'900'000'000;
        nextStart += 100'000;
        now = nextStart;
        UTCTime::SetTime(now);
        engine::Random::Shared().InitState(20240611);
        Module::Cars::CarDB::vsCars.clear();
        Module::Cars::CarDB::lastRivalCarId = -1;
        Module::Cars::CarCatalogueService::Install();
    }
    void TearDown() override {
        CarCatalogueServices::Install(nullptr);
        Module::Cars::CarDB::vsCars.clear();
        EngineTest::TearDown();
    }

    // Moves the game clock on.
    void Pass(std::int64_t seconds) {
        now += seconds;
        UTCTime::SetTime(now);
    }

    std::int64_t now = 0;
    FakeModes modes;
    FakeUi ui;
    FakeRace race;
    FakeStore store;
    FakeOnline online;

private:
    testing_support::ScopedService<CarModeServices> installedModes{modes};
    testing_support::ScopedService<CarUiServices> installedUi{ui};
    testing_support::ScopedService<CarRaceServices> installedRace{race};
    testing_support::ScopedService<CarStoreServices> installedStore{store};
    testing_support::ScopedService<CarOnlineServices> installedOnline{online};
};

} // namespace cars_test
