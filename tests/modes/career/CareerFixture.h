#pragma once

#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/VehicleData.h"
#include "data/services/LeaderboardServices.h"
#include "engine/resources/Resources.h"
#include "modes/GameModeClasses.h"
#include "modes/ModeDB.h"
#include "modes/ModesFixture.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/career/CareerSeasons.h"
#include "modes/leaderboards/LeaderboardRules.h"
#include "race/flow/ChapterDB.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameTypeAssets.h"
#include "support/ScopedService.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace career_test {

// The career mode with its race steps open to the tests.
class TestCareer : public Module::Core::CareerGameMode {
public:
    using CareerGameMode::GAME_OVER_REWARDS;
    using CareerGameMode::OnFinish;
    using CareerGameMode::positionBonusXP;
    using CareerGameMode::SetGameRewards;
};

// The content's career in the mode database, the leaderboard rules installed and an empty player record.
class CareerFixture : public modes_test::ModesFixture {
protected:
    void SetUp() override {
        ModesFixture::SetUp();
        Module::Core::GameModeClasses::Register<TestCareer>(Module::Core::CareerGameMode::TypeName);
        career = Module::Core::CareerSeasons::Instance();
        ASSERT_NE(career, nullptr);
        mode = static_cast<TestCareer*>(Module::Core::CareerGameMode::GetInstance());
    }

    // A season of its own, last in the career, with one event per race count given, all of the race type.
    Module::Core::CareerSeason& AddSeason(const std::vector<int>& raceCounts,
                                          const char* gameType = "GameType_Championship") {
        auto made = std::make_unique<Module::Core::CareerSeason>();
        for (std::size_t index = 0; index < raceCounts.size(); ++index) {
            Module::Core::CareerEvent ev;
            ev.index = static_cast<int>(index);
            ev.gameType = Module::Core::GameTypeAssets::Load(gameType);
            ev.races.resize(static_cast<std::size_t>(raceCounts[index]));
            for (Module::Core::EventRace& race : ev.races) {
                race.raceTrack = Module::Chapters::ChapterDB::GetChapterVariantById(TrackId);
                race.gameType = ev.gameType;
            }
            made->events.push_back(std::move(ev));
        }
        Module::Core::CareerSeason& season = *engine::Resources::Adopt<Module::Core::CareerSeason>(
            "TestSeason" + std::to_string(career->seasons.size()), std::move(made));
        career->seasons.emplace_back(&season);
        return season;
    }

    // The career holds only the seasons added after this.
    void ClearSeasons() { career->seasons.clear(); }

    static PlayerGameData& Games() { return PlayerDB::Games(); }

    // The content's first season: a championship, a time trial, a drift and a rallycross event, then an endurance.
    static constexpr int ChampionshipEvent = 0;
    static constexpr int TimeTrialEvent = 1;
    static constexpr int DriftEvent = 2;
    static constexpr int RallycrossEvent = 3;
    Module::Core::CareerSeason& FirstSeason() { return *career->GetSeason(0); }

    // The first season's event started as the career menu starts it, its record and those before it made, with
    // `played` races recorded, at its next race.
    void StartEvent(int eventIndex, int played = 0) {
        for (int index = 0; index <= eventIndex; ++index) {
            FirstSeason().PrepareEvent(index);
        }
        ASSERT_TRUE(Module::Core::CareerGameMode::Create(&FirstSeason(), eventIndex));
        ASSERT_EQ(Module::Core::GameMode::current, mode);
        FirstSeason().GetEventData(eventIndex)->races.resize(static_cast<std::size_t>(played));
        mode->SetRace(played, true);
    }

    // Upgrades the player's car to the first stage of the level.
    static void SetPlayerCarLevel(int level) {
        const Module::Cars::Car& car = *Module::Core::RacerPlayer::Current().car;
        car.Data().upgradedNum = 0;
        while (car.GetUpgradeLevel() < level && car.Data().upgradedNum < UINT8_MAX) {
            car.Data().upgradedNum += 1;
        }
    }

    static constexpr int TrackId = 1040;

    Module::Core::CareerSeasons* career = nullptr;
    TestCareer* mode = nullptr;
    Module::Core::LeaderboardRules rules;
    testing_support::ScopedService<LeaderboardServices> installedRules{rules};
};

} // namespace career_test
