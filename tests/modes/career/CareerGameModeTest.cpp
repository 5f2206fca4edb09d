/*
 * Takes career events through single races and checks what the finish leaves behind: the mode's
 * result and bonus, the event's record, the board rows and the unlocked groups. A test starts an
 * event, puts a score or finishing ranks on the current race and calls OnFinish, then reads the
 * results through Board() and Record(). Both of these look up the mode's event index, so they need
 * an event that already has its data. Where a test needs the event's last race, it resizes the
 * record's races and moves the mode with SetRace instead of playing the earlier ones.
 */
#include "modes/career/CareerGameMode.h"
#include "data/records/VehicleData.h"
#include "data/settings/DefaultSettings.h"
#include "modes/career/CareerFixture.h"
#include "modes/leaderboards/Leaderboard.h"
#include "modes/rewards/Rewards.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Module::Core::CareerEvent;
using Module::Core::CareerGameMode;
using Module::Core::CareerSeason;
using Module::Core::Difficulty;
using Module::Core::RaceResult;

namespace {

class CareerGameModeTest : public career_test::CareerFixture {
protected:
    CareerSeason& Season() { return FirstSeason(); }
    ::Leaderboard& Board() { return *Season().GetLeaderboard(mode->eventIndex); }

    // Every opponent's time on the race: 11000, 12000, ... by row.
    void SpreadOpponents(int raceIndex) {
        // The player's row is skipped, so its score can only come from the race itself. Lower is
        // better here: 12500 has 11000 and 12000 ahead of it and takes place 3, while 13500 also
        // falls behind 13000 and takes place 4.
        for (EventParticipant& row : Board().participants) {
            if (!row.isPlayer) {
                row.scores[raceIndex] = 10000 + 1000 * row.id;
            }
        }
    }
    // The race played to its finish with the player's score.
    void FinishLeaderboardRace(int score) {
        // The score has to be on the race type before OnFinish, which carries it to the player's
        // board row.
        mode->CurrentGameType()->score = score;
        mode->OnFinish();
    }
    // A rival race finished at the player's rank, won or lost; the rivals take the places behind it.
    void FinishRivalRace(int playerRank, RaceResult result) {
        Module::Core::GameType& type = *mode->CurrentGameType();
        type.raceResult = result;
        int rank = 1;
        for (Module::Core::Racer* racer : type.GetRacers()) {
            if (racer->IsPlayer()) {
                racer->rank = playerRank;
            } else {
                // The counter jumps over the player's place so that no rank is given twice. With
                // the player at 2, the first rival gets 1, the counter reaches 2 and the second
                // rival gets 3.
                racer->rank = rank == playerRank ? ++rank : rank;
                ++rank;
            }
        }
        // The current player gets the rank as well, before OnFinish runs, so it agrees with the
        // player's entry in the racer list.
        Module::Core::RacerPlayer::Current().rank = playerRank;
        mode->OnFinish();
    }
    // The pointer is followed without a check, so the event must have been started or prepared
    // first.
    CareerEventData& Record() { return *Season().GetEventData(mode->eventIndex); }
};

TEST_F(CareerGameModeTest, ALeaderboardRaceIsWonAtItsMapsRankOrDrawnWithoutOne) {
    struct Case {
        const char* name;
        int mapRank;
        int score;
        int rank;
        RaceResult result;
    };
    const Case cases[] = {
        {"third wins", 3, 12500, 3, RaceResult::Win},
        {"fourth loses", 3, 13500, 4, RaceResult::Lost},
        {"no rank goal draws", 0, 13500, 4, RaceResult::Draw},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh record, because the race index is expected to be exactly 1 after
        // one finish.
        Games().careerGames.clear();
        StartEvent(ChampionshipEvent);
        // The mode only points at the event's own race, so this edits the season's content and not
        // a copy.
        mode->currentRace->map.rank = c.mapRank;
        SpreadOpponents(0);
        FinishLeaderboardRace(c.score);
        EXPECT_EQ(mode->PlayerRank(), c.rank) << c.name;
        EXPECT_EQ(mode->raceResult, c.result) << c.name;
        // Even a won race leaves the event open here, since it is only the first of three.
        EXPECT_FALSE(mode->IsWinner()) << c.name;
        EXPECT_EQ(Record().RaceInd(), 1) << c.name << ": every leaderboard race is recorded";
        // A draw counts as a win in the record; only a lost race leaves wins at 0.
        EXPECT_EQ(Record().wins, c.result == RaceResult::Lost ? 0 : 1) << c.name;
        EXPECT_EQ(Board().participants[0].scores[0], c.score) << c.name;
        mode->currentRace->map.rank = 3;
    }
}

TEST_F(CareerGameModeTest, ThePositionBonusGoesToATopThreeBoardPlaceOrAWonRace) {
    const int bonus = DefaultSettings::Instance().posXP;
    // The two scores lie on either side of the limit: 12500 gives board place 3 and the bonus,
    // 13500 gives place 4 and nothing.
    for (const auto& [score, expected] : {std::pair{12500, bonus}, std::pair{13500, 0}}) {
        Games().careerGames.clear();
        StartEvent(ChampionshipEvent);
        SpreadOpponents(0);
        FinishLeaderboardRace(score);
        EXPECT_EQ(mode->positionBonusXP, expected) << "at board place " << mode->PlayerRank();
    }
    for (const auto& [result, expected] : {std::pair{RaceResult::Win, bonus}, std::pair{RaceResult::Lost, 0}}) {
        Games().careerGames.clear();
        StartEvent(RallycrossEvent);
        // The lost race is finished at rank 2, which would be inside the top three, so it shows
        // that a rallycross bonus follows the result and not the place.
        FinishRivalRace(result == RaceResult::Win ? 1 : 2, result);
        EXPECT_EQ(mode->positionBonusXP, expected);
    }
}

TEST_F(CareerGameModeTest, TheSecondOfThreeRacesIsTheLastWhenTheRecordHoldsAllButOne) {
    StartEvent(ChampionshipEvent);
    EXPECT_FALSE(mode->IsLastRace());
    mode->SetRace(2, true);
    EXPECT_TRUE(mode->IsLastRace()) << "the event's third race";
    // With three races in the record the mode reports the last race even when it stands at race 0.
    Record().races.resize(3);
    mode->SetRace(0, true);
    EXPECT_TRUE(mode->IsLastRace()) << "every race recorded";
    mode->SetRace(1, false);
    EXPECT_EQ(mode->currentRace, Season().GetEvent(ChampionshipEvent)->GetRace(1));
}

TEST_F(CareerGameModeTest, AChampionshipWithoutGoalsIsNeverWonAndARallycrossIsWonByItsRace) {
    StartEvent(ChampionshipEvent);
    Season().GetEvent(ChampionshipEvent)->goals.clear();
    // Two recorded races and race index 2 put the mode at the event's third and last race.
    Record().races.resize(2);
    mode->SetRace(2, true);
    SpreadOpponents(2);
    // A score of 100 beats the best opponent's 11000, so only the missing goals can keep the event
    // from being won.
    FinishLeaderboardRace(100);
    EXPECT_FALSE(mode->IsWinner()) << "an empty goal list";
    EXPECT_FALSE(Record().completed);

    StartEvent(RallycrossEvent);
    Season().GetEvent(RallycrossEvent)->goals.clear();
    Record().races.resize(2);
    mode->SetRace(2, true);
    FinishRivalRace(1, RaceResult::Win);
    EXPECT_TRUE(mode->IsWinner());
    EXPECT_TRUE(Record().completed);
}

TEST_F(CareerGameModeTest, ALostRallycrossRaceAddsNoRecordAndIsRacedAgain) {
    StartEvent(RallycrossEvent);
    FinishRivalRace(5, RaceResult::Lost);
    EXPECT_EQ(Record().RaceInd(), 0);
    EXPECT_EQ(Record().losts, 1);
    // The next race index follows the record, which did not grow, so race 0 comes up again.
    EXPECT_EQ(Season().GetNextRaceIndex(RallycrossEvent), 0);
    EXPECT_TRUE(mode->GetEliminatedParticipants().empty());
}

TEST_F(CareerGameModeTest, AWonRallycrossRaceWritesTheRanksAndEliminatesTheLastOfTheField) {
    StartEvent(RallycrossEvent);
    const std::vector<Module::Core::Racer*>& racers = mode->CurrentGameType()->GetRacers();
    ASSERT_EQ(racers.size(), 6u) << "the race draws six racers from the board";
    // Taken before the finish, because the won race raises this opponent's level by one.
    const std::int32_t levelBefore = Board().participants[1].level;
    FinishRivalRace(1, RaceResult::Win);
    EXPECT_EQ(Record().RaceInd(), 1);
    EXPECT_EQ(Record().GetRank(0), 1);
    Module::Core::Leaderboard rules(Board());
    // For a rallycross the player's row holds the finishing rank, 1, and not a time.
    EXPECT_EQ(rules.GetPlayer()->scores[0], 1);
    EXPECT_EQ(Board().participants[1].level, levelBefore + 1);
    ASSERT_EQ(mode->GetEliminatedParticipants().size(), 1u);
    EXPECT_EQ(mode->GetEliminatedParticipants()[0].id, 5) << "the opponent last across the line";
    // The eliminated row stays on the board, with -1 as its score for each of the event's three
    // races.
    EXPECT_EQ(Board().participants[5].scores, (std::vector<std::int32_t>{-1, -1, -1}));
    mode->SetRace(1, true);
    EXPECT_EQ(mode->CurrentGameType()->GetRacers().size(), 6u) << "the next race fills the field from the board";
}

TEST_F(CareerGameModeTest, DriftGoalsAddUpOverTheRaces) {
    StartEvent(DriftEvent);
    Module::Core::RacerPlayer& player = Module::Core::RacerPlayer::Current();
    for (const int points : {300, 450}) {
        player.totalDriftPoints = points;
        FinishLeaderboardRace(points);
        // Moves on to the next unplayed race, so the second finish adds to the event's total
        // instead of repeating the first race.
        mode->SetRace(Season().GetNextRaceIndex(DriftEvent), true);
    }
    std::int32_t saved = 0;
    // Only the total written to saved matters, 300 + 450 = 750; the goal value of 1 is there to
    // make the query and the answer is ignored.
    Season().GetGoalState(DriftEvent, {EventGoalType::Drift, 1}, saved);
    EXPECT_EQ(saved, 750);
}

TEST_F(CareerGameModeTest, RepairsAreForcedByTheRacesLapsAndDifficultyFollowsTheLevels) {
    StartEvent(RallycrossEvent);
    EXPECT_TRUE(mode->ForceRepair(3));
    EXPECT_FALSE(mode->ForceRepair(4));
    // Shows that the limit comes from the race: with 2 laps, 3 no longer forces a repair and 2
    // does.
    mode->currentRace->laps = 2;
    EXPECT_FALSE(mode->ForceRepair(3));
    EXPECT_TRUE(mode->ForceRepair(2));
    mode->currentRace->laps = 3;
    // The difficulty follows the required level minus the car's level: 3 - 1 = 2 is Imposible, 1
    // is Hard, 0 is Medium and -1 is Easy.
    const struct {
        std::int8_t required;
        int car;
        Difficulty difficulty;
    } cases[] = {
        {3, 1, Difficulty::Imposible}, {1, 1, Difficulty::Medium}, {2, 1, Difficulty::Hard}, {0, 1, Difficulty::Easy}};
    for (const auto& c : cases) {
        SetPlayerCarLevel(c.car);
        mode->requiredCarLevel = c.required;
        EXPECT_EQ(mode->EventDifficulty(), c.difficulty) << int(c.required) << " / " << c.car;
    }
}

TEST_F(CareerGameModeTest, CreateFailsWithItsReasonAndLeavesTheModeAsItWas) {
    // The capture has to exist before Create is called, or the logged reason would be missed.
    testing_support::LogCapture log;
    EXPECT_FALSE(CareerGameMode::Create(&Season(), 9));
    EXPECT_TRUE(log.Contains("no event 9"));
    EXPECT_FALSE(CareerGameMode::Create(nullptr, 0));
    EXPECT_NE(Module::Core::GameMode::current, mode) << "the current mode stays";
}

TEST_F(CareerGameModeTest, WithoutABestScoreTheBoardIsRebuiltForTheRace) {
    Season().PrepareEvent(ChampionshipEvent);
    ASSERT_TRUE(CareerGameMode::Create(&Season(), ChampionshipEvent));
    // Dropping the records after the mode is made leaves SetRace without a record, and it must
    // cope without creating a board.
    Games().careerGames.clear();
    mode->SetRace(0, true);
    EXPECT_EQ(Season().GetLeaderboard(ChampionshipEvent), nullptr) << "no record, nothing to rebuild on";
    Season().PrepareEvent(ChampionshipEvent);
    // The record now exists but its board has no rows, which is the case where SetRace fills the
    // board again.
    Record().board = ::Leaderboard{};
    mode->SetRace(0, true);
    EXPECT_EQ(Record().board->participants.size(), 10u) << "the empty board made again";
    EXPECT_GT(mode->CurrentGameType()->targetScore, 0);
}

TEST_F(CareerGameModeTest, TheLastEventOfASeasonUnlocksTheNextSeasonsGroups) {
    const int last = Season().GetEventsNum() - 1;
    // The season only counts as complete when its other events are too, so these are marked as
    // completed without being raced.
    for (int index = 0; index < last; ++index) {
        Season().PrepareEvent(index);
        Season().GetEventData(index)->completed = true;
    }
    StartEvent(last);
    Record().races.resize(2);
    mode->SetRace(2, true);
    FinishRivalRace(1, RaceResult::Win);
    EXPECT_TRUE(mode->IsWinner());
    EXPECT_EQ(Games().completedSeasons, 1);
    // Season index 1 is the second season, whose groups open when the first one is completed.
    for (const Module::Cars::CarGroup group : career->GetSeason(1)->carGroups) {
        EXPECT_TRUE(Games().IsCarGroupUnlocked(group));
    }
    EXPECT_FALSE(Games().IsCarGroupUnlocked(Module::Cars::CarGroup::GROUP_B));
}

} // namespace
