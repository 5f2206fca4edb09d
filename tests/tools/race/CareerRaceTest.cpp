#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerGameData.h"
#include "game/BootGame.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Core::CareerGameMode;
using Module::Core::Phase;

namespace {

constexpr int ChampionshipEvent = 0;
constexpr int LastEvent = 4;
constexpr int Races = 3;
// A classic car upgraded in full: it leads the first season's generated fields.
constexpr std::int32_t ClassicCar = 30005;
constexpr int TopLevel = 3;

class CareerRaceTest : public tools_test::FreshGame<> {
protected:
    // The event's next race on the autopilot, as the event menus start it, to the menus after its rewards, which run
    // on for the frames asked; then the game is shut down and booted again on the saved data.
    void RaceAndReload(int eventIndex, std::int32_t carId, int carLevel, int seasonIndex = 0, int framesAtRewards = 0) {
        {
            GameRace race;
            GameRaceSetup setup;
            setup.career = GameRaceSetup::CareerRace{seasonIndex, eventIndex, std::nullopt};
            setup.carId = carId;
            setup.carLevel = carLevel;
            std::string error;
            ASSERT_TRUE(race.Start(setup, error)) << error;
            ASSERT_TRUE(race.RunToFinish());
            packs.clear();
            for (const auto& pack : Module::Core::Rewards::Current().Packs()) {
                packs.push_back(pack);
            }
            race.LeaveToMenus();
            for (int frame = 0; frame < MenuFrames && race.GamePhase() != Phase::GAME_OVER_REWARDS; ++frame) {
                race.Step();
            }
            EXPECT_EQ(race.GamePhase(), Phase::GAME_OVER_REWARDS);
            for (int frame = 0; frame < framesAtRewards; ++frame) {
                race.Step();
            }
        }
        PlayerDB::Save(true, "test");
        PlayerDB::Flush("test");
        ShutdownGame();
        BootGame();
    }
    static Module::Core::CareerSeason& Season(int index) { return *CareerGameMode::GetInstance()->GetSeason(index); }
    static Module::Core::CareerSeason& FirstSeason() { return Season(0); }

    static constexpr int MenuFrames = 600;
    static constexpr int SeasonEndFrames = 60;
    std::vector<std::shared_ptr<Module::Core::RewardPack>> packs;
};

TEST_F(CareerRaceTest, AThreeRaceChampionshipEndsInItsTrophyAndADoubleGiftBox) {
    for (int race = 0; race < Races; ++race) {
        RaceAndReload(ChampionshipEvent, ClassicCar, TopLevel);
        if (race + 1 < Races) {
            const CareerEventData* record = FirstSeason().GetEventData(ChampionshipEvent);
            ASSERT_NE(record, nullptr);
            EXPECT_EQ(record->RaceInd(), race + 1) << "the race is in the saved record";
            EXPECT_TRUE(record->board.has_value());
        }
    }
    EXPECT_TRUE(FirstSeason().IsEventCompleted(ChampionshipEvent)) << "the event is won and saved";
    ASSERT_GE(packs.size(), 2u);
    EXPECT_TRUE(std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack) != nullptr;
    }));
}

TEST_F(CareerRaceTest, ASeasonsLastEventCompletesTheSeasonUnlocksTheNextGroupsAndQueuesTheJackpotPrizes) {
    using Module::Cars::CarGroup;
    const struct {
        int season;
        std::int32_t carId;
        // The next season's groups, or GROUP_B after the last season.
        std::vector<CarGroup> unlocked;
    } cases[] = {{0, ClassicCar, Season(1).carGroups}, {3, 700004, {CarGroup::GROUP_B}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.season);
        Reboot();
        // The earlier seasons and the season's earlier events are completed in the save.
        PlayerDB::Games().completedSeasons = c.season;
        Module::Core::CareerSeason& season = Season(c.season);
        for (int shown = 0; shown < LastEvent; ++shown) {
            season.GetRewards(shown);
            season.GetEventData(shown)->completed = true;
        }
        for (const CarGroup group : c.unlocked) {
            ASSERT_FALSE(PlayerDB::Games().IsCarGroupUnlocked(group));
        }
        for (int race = 0; race < Races; ++race) {
            // The season's end waits for the car offer before it hands the jackpot prizes over.
            RaceAndReload(LastEvent, c.carId, TopLevel, c.season, race + 1 < Races ? 0 : SeasonEndFrames);
        }
        EXPECT_EQ(PlayerDB::Games().completedSeasons, c.season + 1);
        for (const CarGroup group : c.unlocked) {
            EXPECT_TRUE(PlayerDB::Games().IsCarGroupUnlocked(group)) << static_cast<int>(group);
        }
        EXPECT_EQ(PlayerDB::Games().seasonJackpotRewards.size(), Season(c.season).jackpotRewards.size())
            << "the season's jackpot prizes are queued for the bonus slots";
    }
}

} // namespace
