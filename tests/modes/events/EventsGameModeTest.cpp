/*
 * Checks the events mode over the life of an event: the race a run starts at, the field of racers,
 * what a finished race records, the rewards and the menu opened afterwards. A test builds an event
 * with StartEvent, marks races as done with Record, chooses one with SetRace and ends it with
 * FinishRace. The result passes from the race type and the player through OnFinish into the saved
 * record, on which the answers about completion depend. Services installed by the fixture stand in
 * for the menus and note what is opened.
 */
#include "data/records/VehicleData.h"
#include "modes/IRankingMenu.h"
#include "modes/events/EventsModeFixture.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "race/racers/Racer.h"
#include "race/types/GameType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Module::Core::EventsGameMode;
using Module::Core::GameMode;
using Module::Core::RaceResult;

namespace {

// The ranking menu stays open for the frames it is given.
class OpenRanking : public Module::Core::IRankingMenu {
public:
    // Completes at once with this object; the waiting is done by whoever keeps asking IsAlive.
    engine::Task<IRankingMenu*> OpenForCurrentRace() override { co_return this; }
    // Each question uses up one frame: starting from 3 it answers true three times and false from
    // then on. The count is not refilled, so the object serves one opening.
    bool IsAlive() const override { return framesOpen-- > 0; }

    // Mutable because IsAlive is const and still counts down.
    mutable int framesOpen = 3;
};

// The menus the events mode opens after the reward sequence, in order.
class RecordingMenus : public Module::Core::ModesProgressionServices {
public:
    Module::Core::IRankingMenu* RankingMenu(const engine::Prefab&) override { return &ranking; }
    void ShowEventDetailMenu() override {
        // Notes the race index at the moment of opening, which shows whether the mode had already
        // moved on to the next race.
        shown.push_back("event details at race " + std::to_string(GameMode::Current()->raceIndex));
    }
    void ShowEventsMenu() override { shown.push_back("events"); }

    OpenRanking ranking;
    std::vector<std::string> shown;
};

class EventsGameModeTest : public events_test::EventsModeFixture {
protected:
    // The race finished at the player's rank, won or lost.
    void FinishRace(int playerRank, RaceResult result, int score = 0) {
        // Result and score go on the race type, rank and time on the player. They are set by hand
        // and nothing here makes them agree, so the caller has to pass a sensible combination.
        Module::Core::GameType& type = *events->CurrentGameType();
        type.raceResult = result;
        type.score = score;
        Module::Core::RacerPlayer& player = Module::Core::RacerPlayer::Current();
        player.rank = playerRank;
        // The rival races score the player's race time.
        player.totalTime = 61.0f;
        // Called last, once the values of the finished race are in place.
        events->OnFinish();
    }
    // The number of races recorded, or -1 when the event has no record at all.
    int Recorded() const {
        const EventData* record = PlayerDB::Games().GetEventData(EventId);
        return record ? record->RaceInd() : -1;
    }

    RecordingMenus menus;
    // Declared after the menus it refers to, so it is destroyed before them.
    testing_support::ScopedService<Module::Core::ModesProgressionServices> installedMenus{menus};
};

TEST_F(EventsGameModeTest, ARunStartsAtTheFirstRaceNotRecordedOnItsTrackAndLaps) {
    StartEvent(EventSlotType::Championship_1, "GameType_Championship", 3);
    Record(1);
    ev.races[1].laps = 0;
    // Race 0 is recorded, so the run begins at index 1 of the three.
    ASSERT_TRUE(EventsGameMode::Create(&ev));
    EXPECT_EQ(GameMode::current, events);
    EXPECT_EQ(events->raceIndex, 1);
    EXPECT_EQ(events->GetCurrentEvent(), &ev);
    events->SetRace(1, true);
    EXPECT_EQ(events->chapter(), ev.races[1].raceTrack);
    EXPECT_EQ(events->TargetLaps(), 1) << "a race of 0 laps is driven as one";
    EXPECT_EQ(events->ModeEventLocation(), "event_game_over");
    // A null event is refused with false.
    EXPECT_FALSE(EventsGameMode::Create(nullptr));
}

TEST_F(EventsGameModeTest, TheLastRaceIsTheLastIndexOrAnyRaceOnceAllAreRecorded) {
    StartEvent(EventSlotType::Championship_1, "GameType_Championship", 3);
    // Index 2 of three is last by position alone. After all three are recorded, race 0 counts as
    // last too.
    events->SetRace(2, true);
    EXPECT_TRUE(events->IsLastRace()) << "the earlier races are not recorded yet";
    events->SetRace(1, true);
    EXPECT_FALSE(events->IsLastRace());
    Record(3);
    events->SetRace(0, true);
    EXPECT_TRUE(events->IsLastRace());
}

TEST_F(EventsGameModeTest, RallycrossAndEnduranceRaceFieldsOfThreeAndFour) {
    struct Case {
        EventSlotType slot;
        const char* type;
        std::vector<std::int32_t> ids;
    };
    // The ids are listed in the order of the racers. The player has id 1000 and comes first,
    // followed by two rivals in rallycross and three in endurance.
    const Case cases[] = {{EventSlotType::Rallycross_1, "GameType_Rallycross", {1000, 4, 5}},
                          {EventSlotType::Endurance, "GameType_Endurance", {1000, 5, 6, 7}}};
    for (const Case& row : cases) {
        StartEvent(row.slot, row.type, 2);
        events->SetRace(0, true);
        const std::vector<Module::Core::Racer*>& racers = events->CurrentGameType()->GetRacers();
        // The sizes have to match before the loop, which uses the racers' positions to index the
        // expected ids.
        ASSERT_EQ(racers.size(), row.ids.size()) << row.type;
        for (std::size_t place = 0; place < racers.size(); ++place) {
            ASSERT_TRUE(racers[place]->participantData.has_value());
            EXPECT_EQ(racers[place]->participantData->id, row.ids[place]) << row.type;
            EXPECT_EQ(racers[place]->IsPlayer(), place == 0);
        }
    }
}

TEST_F(EventsGameModeTest, ALostRivalRaceIsNotRecordedAndAWonLastRaceCompletesTheEvent) {
    StartEvent(EventSlotType::Rallycross_1, "GameType_Rallycross", 2);
    // With race 0 of two done, race 1 is the last one, so winning it completes the event.
    Record(1);
    ASSERT_TRUE(EventsGameMode::Create(&ev));
    events->SetRace(1, true);
    ASSERT_TRUE(events->IsLastRace());
    FinishRace(3, RaceResult::Lost);
    EXPECT_EQ(Recorded(), 1) << "the lost race is raced again";
    EXPECT_FALSE(events->IsWinner());
    EXPECT_EQ(events->PlayerRank(), 3);
    events->SetGameRewards();
    // A lost race queues no reward, neither for the race nor for the event.
    EXPECT_EQ(Module::Core::Rewards::Current().Count(), 0);

    // The same race again, this time won: the record moves from 1 to 2 and the event is complete.
    FinishRace(1, RaceResult::Win, 61000);
    EXPECT_EQ(Recorded(), 2);
    EXPECT_TRUE(events->IsWinner());
    EXPECT_TRUE(events->IsEventComplete());
    EXPECT_EQ(events->PlayerRank(), 1);
    events->SetGameRewards();
    EXPECT_GE(Module::Core::Rewards::Current().Count(), 1);
}

TEST_F(EventsGameModeTest, ABoardRaceGoesOnTheBoardAndTheLastRanksOverAllRaces) {
    StartEvent(EventSlotType::Championship_1, "GameType_Championship", 2);
    events->SetRace(0, true);
    FinishRace(1, RaceResult::Win, 1000);
    EXPECT_EQ(Recorded(), 1);
    EXPECT_FALSE(events->IsWinner()) << "only the last race decides";
    // Before the last race there is no rank yet, even though this race was won.
    EXPECT_EQ(events->PlayerRank(), 0);
    // Creating the run again picks up the record and goes on with the second race.
    ASSERT_TRUE(EventsGameMode::Create(&ev));
    events->SetRace(1, true);
    FinishRace(1, RaceResult::Win, 1000);
    EXPECT_EQ(Recorded(), 2);
    EXPECT_EQ(events->PlayerRank(), ev.GetEventPlayerRank());
    // The final place depends on the scores of the rivals, so the winner is tied to the rank
    // instead of being fixed in advance.
    EXPECT_EQ(events->IsWinner(), events->PlayerRank() == 1);
}

TEST_F(EventsGameModeTest, CompletingAVersusEventEndsItsEventsStreakAndKeepsTheCareersOne) {
    StartEvent(EventSlotType::Daily, "GameType_VS", 1);
    VehicleData& data = PlayerCar().Data();
    // Two different counts, neither of them zero, so clearing the wrong streak would be noticed.
    data.vsEventsWins = 4;
    data.vsCareerWins = 3;
    // The event has a single race, so one win completes it.
    events->SetRace(0, true);
    FinishRace(1, RaceResult::Win, 1);
    ASSERT_TRUE(events->IsEventComplete());
    events->FINISH();
    EXPECT_EQ(data.vsEventsWins, 0);
    EXPECT_EQ(data.vsCareerWins, 3);
}

TEST_F(EventsGameModeTest, AfterTheRewardsTheNextRaceOrTheEventsMenu) {
    // Without a board the details open at the next race at once.
    StartEvent(EventSlotType::Rallycross_1, "GameType_Rallycross", 2);
    Record(1);
    // Set back to race 0 so that the expected "race 1" proves the mode moved on by itself.
    events->raceIndex = 0;
    events->OnRewardSequenceFinish();
    EXPECT_EQ(menus.shown, std::vector<std::string>{"event details at race 1"});
    EXPECT_EQ(GameMode::current, events);

    // With a board the ranking shows first.
    menus.shown.clear();
    StartEvent(EventSlotType::Championship_1, "GameType_Championship", 3);
    Record(1);
    events->OnRewardSequenceFinish();
    EXPECT_TRUE(menus.shown.empty()) << "the ranking is still open";
    // The ranking reports itself open three times, so ten frames leave ample time for it to close
    // and for the details to follow.
    RunFrames(10);
    EXPECT_EQ(menus.shown, std::vector<std::string>{"event details at race 1"});

    // A completed event goes back to the events menu.
    menus.shown.clear();
    // All three races are recorded, so there is no next race to show.
    Record(3);
    events->OnRewardSequenceFinish();
    EXPECT_EQ(menus.shown, std::vector<std::string>{"events"});
}

TEST_F(EventsGameModeTest, TheDifficultyComparesTheCarWithTheRequiredLevel) {
    StartEvent(EventSlotType::Championship_1, "GameType_Championship", 1);
    PlayerCar().Data().upgradedNum = 0;
    // Taken from the car itself, so the cases hold whatever level a car without upgrades has.
    const int level = PlayerCar().GetUpgradeLevel();
    struct Case {
        int required;
        Module::Core::Difficulty difficulty;
    };
    // The required level moves around the car's fixed level: one below is Easy, equal is Medium,
    // one above is Hard and two above is Imposible.
    const Case cases[] = {{level - 1, Module::Core::Difficulty::Easy},
                          {level, Module::Core::Difficulty::Medium},
                          {level + 1, Module::Core::Difficulty::Hard},
                          {level + 2, Module::Core::Difficulty::Imposible}};
    for (const Case& row : cases) {
        events->requiredCarLevel = static_cast<std::int8_t>(row.required);
        EXPECT_EQ(events->EventDifficulty(), row.difficulty) << row.required;
    }
}

} // namespace
