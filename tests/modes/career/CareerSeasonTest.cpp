/*
 * Checks the rules of career events, seasons and the whole career on small seasons built for each
 * test. AddSeason takes the race count of each event, PrepareEvent makes the event's saved record,
 * and the tests then edit that record directly and ask the season for the outcome. Content and
 * record are separate: clearing the seasons does not replace clearing the records. The career's
 * race total is static, so it is shared by the career's calculations and keeps its value when
 * seasons are added.
 */
#include "modes/career/CareerSeason.h"
#include "cars/catalogue/Car.h"
#include "data/records/CareerRaceData.h"
#include "data/settings/DefaultSettings.h"
#include "modes/career/CareerFixture.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

using Module::Cars::CarGroup;
using Module::Core::CareerEvent;
using Module::Core::CareerSeason;
using Module::Core::CareerSeasons;
using Module::Core::EventGoal;

namespace {

class CareerSeasonTest : public career_test::CareerFixture {
protected:
    // The first event of a one-event season of three races, with a new record made.
    CareerSeason& PreparedSeason() {
        // Seasons and records are both cleared, so a second call in the same test starts with no
        // goals or races left over. A season reference from an earlier call should not be used
        // after this.
        ClearSeasons();
        Games().careerGames.clear();
        CareerSeason& season = AddSeason({3});
        season.PrepareEvent(0);
        return season;
    }
};

TEST_F(CareerSeasonTest, TheRequiredLevelIsClampedAndKeptUnlessTheCarIsTwoLevelsAbove) {
    struct Case {
        std::int8_t content;
        int carLevel;
        std::int8_t answered;
        std::int8_t kept;
    };
    // Content outside 0 to 3 is clamped and the clamped value is stored: 7 becomes 3 and -2
    // becomes 0. A car two levels above raises only the answer by one: level 1 with a level 3 car
    // answers 2 while the field stays 1.
    const Case cases[] = {{7, 0, 3, 3}, {-2, 0, 0, 0}, {1, 3, 2, 1}, {0, 2, 1, 0}, {2, 4, 3, 2}};
    for (const Case& c : cases) {
        SetPlayerCarLevel(c.carLevel);
        CareerEvent ev;
        ev.requiredCarLevel = c.content;
        EXPECT_EQ(ev.GetRequiredCarLevel(), c.answered) << int(c.content) << " with a car of level " << c.carLevel;
        // Read after the call above, since that call is what writes a clamped level back.
        EXPECT_EQ(ev.requiredCarLevel, c.kept) << int(c.content) << " with a car of level " << c.carLevel;
    }
}

TEST_F(CareerSeasonTest, ThePayRateAndTheBoardSizeFollowRankAndRaceType) {
    EXPECT_EQ(CareerEvent::GetRewardPerPositionRate(1), 1.0f);
    EXPECT_EQ(CareerEvent::GetRewardPerPositionRate(2), 0.8f);
    // Rank 0, which is no real place, gets the same rate as fifth and not the winner's.
    EXPECT_EQ(CareerEvent::GetRewardPerPositionRate(0), 0.7f);
    EXPECT_EQ(CareerEvent::GetRewardPerPositionRate(5), 0.7f);
    const std::pair<const char*, int> sizes[] = {
        {"GameType_Championship", 10}, {"GameType_Rallycross", 9}, {"GameType_Drift", 8}, {"GameType_TimeTrial", 8}};
    for (const auto& [type, size] : sizes) {
        CareerEvent ev;
        ev.gameType = &Type(type);
        EXPECT_EQ(ev.LeaderboardEntryNum(), size) << type;
    }
    // An event without a race type must still give a size, here the same 8 as a drift or time
    // trial.
    EXPECT_EQ(CareerEvent().LeaderboardEntryNum(), 8) << "no race type";
}

TEST_F(CareerSeasonTest, PreparedRewardsAreACopyScaledByTheCareerPercentages) {
    struct Case {
        float cashPercent;
        float goldPercent;
        std::vector<Currency> rewards;
        std::vector<Currency> prepared;
    };
    // Cash and gold each follow their own percentage and credits follow neither: at 1.5, 1000 cash
    // becomes 1500 while 2 credits stay 2. Zero stays zero, and a fraction is dropped, so 1 gold
    // at 1.5 stays 1. The third number of a currency is carried over unchanged.
    const Case cases[] = {
        {1.0f, 1.0f, {{FundType::Cash, 1000}, {FundType::Gold, 10}}, {{FundType::Cash, 1000}, {FundType::Gold, 10}}},
        {1.5f,
         1.0f,
         {{FundType::Cash, 1000}, {FundType::Credits, 2}},
         {{FundType::Cash, 1500}, {FundType::Credits, 2}}},
        {1.5f, 1.5f, {{FundType::Cash, 0}, {FundType::Gold, 10}}, {{FundType::Cash, 0}, {FundType::Gold, 15}}},
        {1.0f,
         1.5f,
         {{FundType::Cash, 1000, 1200}, {FundType::Gold, 1}},
         {{FundType::Cash, 1000, 1200}, {FundType::Gold, 1}}},
    };
    for (const Case& c : cases) {
        DefaultSettings::Instance().careerCashPercent = c.cashPercent;
        DefaultSettings::Instance().careerGoldPercent = c.goldPercent;
        CareerEvent ev;
        ev.rewards = c.rewards;
        std::vector<Currency> prepared = ev.PrepareRewards();
        EXPECT_EQ(prepared, c.prepared) << c.cashPercent << " / " << c.goldPercent;
        // Changing the prepared list shows that it shares nothing with the event, whose content
        // would otherwise be scaled again at each call.
        prepared.front().value += 1;
        EXPECT_EQ(ev.rewards, c.rewards) << "the content stays as it was";
    }
}

TEST_F(CareerSeasonTest, PositionGoalsKeepTheLatestValueAndTheOthersAddUp) {
    CareerSeason& season = PreparedSeason();
    // Saved first, while the record has no goals, to show that a zero leaves the map empty instead
    // of adding an entry.
    season.SaveEventGoal(0, EventGoalType::Drift, 0);
    EXPECT_TRUE(season.GetEventData(0)->goals.empty()) << "a value of 0 makes no map";
    season.SaveEventGoal(0, EventGoalType::Drift, 300);
    season.SaveEventGoal(0, EventGoalType::Drift, 450);
    season.SaveEventGoal(0, EventGoalType::Position, 4);
    season.SaveEventGoal(0, EventGoalType::Position, 2);
    // Starts at a value that no answer below gives, so a score that was never written would show.
    std::int32_t score = -1;
    // The saved total is 300 + 450 = 750, so a goal of 750 is just met and one of 751 is not.
    EXPECT_TRUE(season.GetGoalState(0, {EventGoalType::Drift, 750}, score));
    EXPECT_EQ(score, 750);
    EXPECT_FALSE(season.GetGoalState(0, {EventGoalType::Drift, 751}, score));
    // The later position 2 has replaced 4. A position goal is met at its place or better, so 2
    // passes and 1 fails, and the score handed back is 0 and not the place.
    EXPECT_TRUE(season.GetGoalState(0, {EventGoalType::Position, 2}, score));
    EXPECT_EQ(score, 0);
    EXPECT_FALSE(season.GetGoalState(0, {EventGoalType::Position, 1}, score));
    EXPECT_FALSE(season.GetGoalState(0, {EventGoalType::Turbo, 1}, score)) << "no total saved";
}

TEST_F(CareerSeasonTest, AHighSpeedGoalCountsSecondsAgainstSavedMilliseconds) {
    for (const auto& [saved, met] : {std::pair{12000, true}, std::pair{11999, false}}) {
        // A new record for each case keeps the second value from being added to the first.
        CareerSeason& season = PreparedSeason();
        season.SaveEventGoal(0, EventGoalType::HiSpeed, saved);
        std::int32_t score = 0;
        // The goal of 12 seconds is compared as 12000 milliseconds, so 11999 just misses it; the
        // score comes back in milliseconds.
        EXPECT_EQ(season.GetGoalState(0, {EventGoalType::HiSpeed, 12}, score), met) << saved;
        EXPECT_EQ(score, saved);
    }
    EXPECT_EQ((EventGoal{EventGoalType::HiSpeed, 12}).GetValue(), 12000);
}

TEST_F(CareerSeasonTest, TheCurrentEventIsTheFirstNotCompleted) {
    ClearSeasons();
    CareerSeason& season = AddSeason({1, 1, 1, 1});
    EXPECT_EQ(season.GetCurrentEventIndex(), 0) << "no records";
    for (int index = 0; index < 3; ++index) {
        season.PrepareEvent(index);
        season.GetEventData(index)->completed = true;
    }
    EXPECT_EQ(season.GetCurrentEventIndex(), 3);
    // Opening an event in the middle again makes it the current one, although event 2 behind it is
    // still completed.
    season.GetEventData(1)->completed = false;
    EXPECT_EQ(season.GetCurrentEventIndex(), 1);
}

TEST_F(CareerSeasonTest, TheComingEventsGroupsAreListedOnceFromTheCurrentEvent) {
    ClearSeasons();
    CareerSeason& season = AddSeason({1, 1, 1, 1, 1});
    // With the first two events completed the list starts at index 2: CLASSIC, LEGEND, LEGEND
    // gives each group once. GRC is only at index 1 and drops out, while CLASSIC stays because it
    // comes up again.
    const CarGroup groups[] = {CarGroup::CLASSIC, CarGroup::GRC, CarGroup::CLASSIC, CarGroup::LEGEND, CarGroup::LEGEND};
    for (int index = 0; index < 5; ++index) {
        season.events[index].carGroup = groups[index];
    }
    for (int index = 0; index < 2; ++index) {
        season.PrepareEvent(index);
        season.GetEventData(index)->completed = true;
    }
    std::optional<std::vector<CarGroup>> listed = std::vector<CarGroup>{};
    season.GetNextEventsCarGroups(listed);
    EXPECT_EQ(listed, (std::vector<CarGroup>{CarGroup::CLASSIC, CarGroup::LEGEND}));
    // A season without events clears the optional itself, which differs from handing back an empty
    // list.
    CareerSeason& empty = AddSeason({});
    empty.GetNextEventsCarGroups(listed);
    EXPECT_FALSE(listed.has_value());
}

TEST_F(CareerSeasonTest, TheCompletionPercentRoundsHalfToEven) {
    ClearSeasons();
    CareerSeason& season = AddSeason({40});
    EXPECT_EQ(career->CalculateCompletePercent(), 0) << "nothing played";
    // 37 of 120 is 30.83 and rounds to 31; 1 of 8 is exactly 12.5 and goes to the even 12, where
    // the usual rounding up would give 13.
    for (const auto& [played, total, percent] : {std::tuple{37, 120, 31}, std::tuple{1, 8, 12}}) {
        season.PrepareEvent(0);
        // The races are replaced and not appended, so the count played is exactly the case's
        // number.
        season.GetEventData(0)->races.assign(static_cast<std::size_t>(played), CareerRaceData{});
        // The total is set by hand, so the divisor is the case's and not the season's 40 races.
        CareerSeasons::totalRaces = total;
        EXPECT_EQ(career->CalculateCompletePercent(), percent) << played << " of " << total;
    }
    // Drops the total of the last case. With no seasons left there are no races to count, and the
    // percentage must be 0 without a division by zero.
    CareerSeasons::totalRaces = 0;
    ClearSeasons();
    EXPECT_EQ(career->CalculateCompletePercent(), 0) << "a career without races";
}

TEST_F(CareerSeasonTest, TheTotalRacesAreCountedOnce) {
    ClearSeasons();
    AddSeason({3, 2});
    EXPECT_EQ(career->GetModeProgress(), 1.2f) << "early seasons";
    // Counts two seasons as done. The first has 3 + 2 races and the one added next has 3, so 8 of
    // 8 are played and the progress is 1 - 1 = 0.
    Games().completedSeasons = 2;
    AddSeason({3});
    EXPECT_EQ(career->GetModeProgress(), 1.0f - 8.0f / 8.0f);
    EXPECT_EQ(CareerSeasons::totalRaces, 8);
    // These ten races come after the count was made. The percentage stays 8 of 8, or 100; counting
    // again would give 8 of 18, about 44.
    AddSeason({10});
    EXPECT_EQ(career->CalculateCompletePercent(), 100) << "the count stays at its first value";
}

TEST_F(CareerSeasonTest, SavedValuesOutOfRangeGiveTheNoneValues) {
    CareerSeason& season = PreparedSeason();
    // The middle id belongs to no track, while the other two differ from the race's own, so each
    // answer shows whether it came from the record or from the content.
    season.GetEventData(0)->tracks = {1040, 424242, 1010};
    EXPECT_EQ(season.GetRaceTrack(0, 0)->id, 1040);
    EXPECT_EQ(season.GetRaceTrack(0, 1)->id, TrackId) << "an unknown saved id falls back to the race's track";
    EXPECT_EQ(season.GetRaceTrack(0, 2)->id, 1010);
    // Index 3 is one past the last of the three races.
    EXPECT_EQ(season.GetRaceTrack(0, 3), nullptr);
    EXPECT_EQ(season.GetRaceTrack(5, 0), nullptr);
    EXPECT_EQ(season.GetEvent(1), nullptr);
    EXPECT_EQ(season.GetEventData(1), nullptr);
    // Past the last event, ids answer -1, pointers are null and the next race index is 0, so
    // callers have to check before using them.
    EXPECT_EQ(season.GetEventCarId(1), -1);
    EXPECT_EQ(season.GetNextRaceIndex(1), 0);
    EXPECT_TRUE(season.GetRacers(0, 0, 0).empty());
    EXPECT_EQ(career->GetSeason(7), nullptr);
    EXPECT_EQ(career->GetSeasonIndex(nullptr), -1);
}

TEST_F(CareerSeasonTest, WithoutARecordTheBestScoreIsMinusOneAndAScoreIsOnlyLogged) {
    ClearSeasons();
    CareerSeason& season = AddSeason({3});
    EXPECT_EQ(season.GetRaceBestScore(0, 0), -1);
    testing_support::LogCapture log;
    // There is no record to hold the score, so the call must log and return without making one.
    season.AddPlayerScoreToLeaderboard(0, 0, 1000, "thumb");
    EXPECT_TRUE(log.Contains("Leaderboard yok!"));
    season.PrepareEvent(0);
    // Asking for the best score is enough to give a prepared event its board, which is then
    // checked for its ten rows.
    EXPECT_GT(season.GetRaceBestScore(0, 0), 0) << "the record makes its board";
    EXPECT_EQ(season.GetLeaderboard(0)->participants.size(), 10u);
}

} // namespace
