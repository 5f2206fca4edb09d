#include "data/PlayerDB.h"
#include "data/records/CareerEventData.h"
#include "data/records/EventParticipant.h"
#include "data/records/Leaderboard.h"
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
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Core::CareerGameMode;
using Module::Core::Phase;

namespace {

constexpr int ChampionshipEvent = 0;
// The first season's rallycross: fields of six, one eliminated after each of the first two races.
constexpr int RallycrossEvent = 3;
constexpr std::int32_t FieldSize = 6;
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

// The board's opponents out of the event after the race: their score from that race on is -1.
int EliminatedAfter(const Leaderboard& board, int race) {
    return static_cast<int>(std::count_if(
        board.participants.begin(), board.participants.end(), [race](const EventParticipant& participant) {
            return !participant.isPlayer && participant.scores.size() > static_cast<std::size_t>(race + 1) &&
                   participant.scores[static_cast<std::size_t>(race + 1)] == -1;
        }));
}

TEST_F(CareerRaceTest, ARallycrossEventIsWonRaceByRaceWithItsEliminationsOnTheAutopilot) {
    // The car is two levels above the event's. Each of the first two races is won and recorded; the field's ranks
    // are written into their rows, the last of the six is eliminated, its place overwritten with -1.
    for (int race = 0; race + 1 < Races; ++race) {
        SCOPED_TRACE(race);
        RaceAndReload(RallycrossEvent, ClassicCar, TopLevel);
        const CareerEventData* record = FirstSeason().GetEventData(RallycrossEvent);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(record->RaceInd(), race + 1) << "the race is won and recorded";
        ASSERT_TRUE(record->board.has_value());
        const Leaderboard& board = *record->board;
        std::vector<std::int32_t> places;
        for (const EventParticipant& participant : board.participants) {
            const std::int32_t score = participant.scores.at(static_cast<std::size_t>(race));
            if (score >= 1 && score <= FieldSize) {
                places.push_back(participant.isPlayer ? -score : score);
            }
        }
        std::sort(places.begin(), places.end());
        EXPECT_EQ(places, (std::vector<std::int32_t>{-1, 2, 3, 4, 5})) << "the player first, the sixth out";
        EXPECT_EQ(EliminatedAfter(board, race), race + 1) << "one more opponent is out of the event";
    }
    // The last race asks for first place and completes the event.
    RaceAndReload(RallycrossEvent, ClassicCar, TopLevel);
    EXPECT_TRUE(FirstSeason().IsEventCompleted(RallycrossEvent)) << "the event is won and saved";
    EXPECT_TRUE(std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return std::dynamic_pointer_cast<Module::Core::DoubleGiftBox>(pack) != nullptr;
    })) << "the won event pays its double gift box";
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
