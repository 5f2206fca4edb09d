#include "modes/GameMode.h"
#include "tools/GameRace.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "foundation/utils/TimeUtil.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using Module::Core::Phase;
using Module::Core::Racer;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;

namespace {

// The racers in the race type's order at one moment: each one's race time and whether it had raced all its laps.
struct Standing {
    std::vector<float> times;
    std::vector<bool> racedTheLaps;
    std::vector<int> ranks;
    // The player's place, from 1, and its race time.
    int playerPlace = 0;
    float playerTime = 0.0f;

    explicit Standing(const GameRace& race) {
        for (const Racer* racer : race.Type().GetRacers()) {
            if (racer->IsPlayer()) {
                playerPlace = static_cast<int>(times.size()) + 1;
                playerTime = racer->CurrentTime();
            }
            times.push_back(racer->CurrentTime());
            racedTheLaps.push_back(racer->laps >= racer->targetLaps);
            ranks.push_back(racer->rank);
        }
    }

    bool SameOrder(const Standing& other) const { return ranks == other.ranks && times.size() == other.times.size(); }
    bool operator==(const Standing& other) const {
        return ranks == other.ranks && racedTheLaps == other.racedTheLaps && playerPlace == other.playerPlace &&
               times.size() == other.times.size() &&
               std::memcmp(times.data(), other.times.data(), times.size() * sizeof(float)) == 0;
    }
};

// What a race against rivals left behind: the result, the standing when the player's finish judged the race, and
// the final one once every car had finished or was made to.
struct FieldResult {
    int score = 0;
    RaceResult result = RaceResult::Draw;
    int frames = 0;
    bool playerWon = false;
    int minWinRank = 1;
    std::optional<Standing> atFinish;
    std::optional<Standing> final;

    bool operator==(const FieldResult& other) const {
        return score == other.score && result == other.result && frames == other.frames &&
               playerWon == other.playerWon && atFinish == other.atFinish && final == other.final;
    }
};

class RivalRaceTest : public tools_test::FreshGame<> {
protected:
    // The race from MODE_CREATED to FINISH and on until every car has finished or was made to.
    static FieldResult Run(const GameRaceSetup& setup) {
        GameRace race;
        std::string error;
        EXPECT_TRUE(race.Start(setup, error)) << error;
        FieldResult field;
        while (!(race.Finished() && race.EveryRacerFinished()) && race.Time() < setup.timeLimit) {
            race.Step();
            if (!field.atFinish && race.GamePhase() == Phase::FINISH) {
                field.atFinish.emplace(race);
            }
        }
        EXPECT_TRUE(race.Finished() && race.EveryRacerFinished())
            << "phase " << Module::Core::PhaseName(race.GamePhase()) << " after " << race.Time() << " s";
        EXPECT_EQ(race.GamePhase(), Phase::FINISH);
        EXPECT_EQ(race.Finishes(), 1);
        field.score = race.Type().score;
        field.result = race.Type().raceResult;
        field.frames = race.Frames();
        field.playerWon = race.Type().winner == &RacerPlayer::Current();
        field.minWinRank = race.Mode().GetMinWinRank();
        field.final.emplace(race);
        EXPECT_EQ(static_cast<int>(field.final->times.size()), race.CarCount());
        // The player's records are written once.
        EXPECT_EQ(PlayerDB::Metric().totalPlayedNum, 1);
        return field;
    }

    static GameRaceSetup Rallycross() {
        GameRaceSetup setup;
        setup.type = RaceTypeKind::Rallycross;
        setup.track = "DuskholmRallycross";
        setup.laps = 2;
        setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
        return setup;
    }
};

// Ranked by race time, ranks counted from 1; with `finishersFirst`, the racers who raced all their laps come before
// those who had not (yet).
void ExpectRankedByRaceTime(const Standing& standing, bool finishersFirst, const char* race) {
    for (std::size_t i = 0; i < standing.times.size(); ++i) {
        EXPECT_EQ(standing.ranks[i], static_cast<int>(i) + 1) << race << " place " << i + 1;
        if (i == 0) {
            continue;
        }
        if (finishersFirst && standing.racedTheLaps[i - 1] != standing.racedTheLaps[i]) {
            EXPECT_TRUE(standing.racedTheLaps[i - 1]) << race << " place " << i + 1;
        } else {
            EXPECT_LE(standing.times[i - 1], standing.times[i]) << race << " place " << i + 1;
        }
    }
}

// The player's finish judges the race by the standing then: the result follows the player's place, the score is
// its race time.
void ExpectJudgedAtThePlayersFinish(const FieldResult& field, bool finishersFirst, const char* race) {
    ASSERT_TRUE(field.atFinish && field.final) << race;
    ExpectRankedByRaceTime(*field.atFinish, finishersFirst, race);
    const bool won = field.atFinish->playerPlace <= field.minWinRank;
    EXPECT_EQ(field.result, won ? RaceResult::Win : RaceResult::Lost) << race;
    EXPECT_EQ(field.score, OstrelLib::Utils::TimeUtil::ConvertToMS(field.atFinish->playerTime)) << race;
    EXPECT_EQ(field.final->playerTime, field.atFinish->playerTime) << race;
}

bool AnyMadeToFinish(const Standing& standing) {
    for (const bool raced : standing.racedTheLaps) {
        if (!raced) {
            return true;
        }
    }
    return false;
}

TEST_F(RivalRaceTest, ARallycrossRaceOfThePlayerAndFiveRivalsRanksByRaceTimeAndRepeatsBitForBit) {
    const FieldResult first = Run(Rallycross());
    ExpectJudgedAtThePlayersFinish(first, false, "rallycross");
    ASSERT_EQ(first.final->times.size(), 6u);
    // Rivals who cross the line after the player keep their places; the timeout ranks anew those it stops.
    if (AnyMadeToFinish(*first.final)) {
        ExpectRankedByRaceTime(*first.final, false, "rallycross at the timeout");
    } else {
        EXPECT_TRUE(first.final->SameOrder(*first.atFinish));
    }

    Reboot();
    EXPECT_EQ(Run(Rallycross()), first) << "the same seed races the same race";
}

TEST_F(RivalRaceTest, TheAutopilotDrivesThePlayersJokerLapOnceAndFinishesWithoutThePenalty) {
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(Rallycross(), error)) << error;
    Racer& player = RacerPlayer::Current();
    int jokerLaps = 0;
    player.JokerTriggerEvent.Add(this, [&jokerLaps](Racer::JokerState state, Racer*) {
        jokerLaps += state == Racer::JokerState::Complete ? 1 : 0;
    });
    while (race.GamePhase() != Phase::START && race.Time() < 60.0f) {
        race.Step();
    }
    ASSERT_GT(player.penaltyTime, 0.0f) << "the track's joker lap is worth a penalty";
    ASSERT_TRUE(race.RunToFinish());
    player.JokerTriggerEvent.Remove(this);
    EXPECT_EQ(player.jokerState, Racer::JokerState::Complete);
    EXPECT_EQ(jokerLaps, 1);
    EXPECT_EQ(player.CurrentTime(), player.totalTime) << "no penalty in the race time";
}

TEST_F(RivalRaceTest, AnEnduranceRaceRanksItsFieldOfRivalsOrGhostsByRaceTime) {
    for (bool ghosts : {false, true}) {
        GameRaceSetup setup;
        setup.type = RaceTypeKind::Endurance;
        setup.track = "OstenRing";
        setup.laps = 2;
        setup.rivalCarIds = {10001, 700001, 800001};
        setup.ghostRivals = ghosts;
        const char* race = ghosts ? "endurance with ghosts" : "endurance";
        const FieldResult field = Run(setup);
        ExpectJudgedAtThePlayersFinish(field, true, race);
        ASSERT_EQ(field.final->times.size(), 4u) << race;
        // Each rival's finish, and the timeout, rank the field anew.
        ExpectRankedByRaceTime(*field.final, true, race);
        // The lap line counts a ghost's laps as a car's.
        const std::vector<bool>& raced = field.final->racedTheLaps;
        EXPECT_GT(std::count(raced.begin(), raced.end(), true), 1) << race << ": a rival raced its laps";
        Reboot();
    }
}

TEST_F(RivalRaceTest, AVersusRaceIsWonByTheFirstToCompleteTheLaps) {
    GameRaceSetup setup;
    setup.type = RaceTypeKind::VS;
    setup.track = "SablecrestLoop";
    setup.laps = 2;
    setup.rivalCarIds = {10001};
    const FieldResult field = Run(setup);
    ASSERT_TRUE(field.final);
    ASSERT_EQ(field.final->times.size(), 2u);
    const Standing& final = *field.final;
    const float rivalTime = final.times[final.playerPlace == 1 ? 1 : 0];
    EXPECT_EQ(field.playerWon, final.playerTime < rivalTime);
    EXPECT_EQ(field.score, field.playerWon ? 1 : 2);
    EXPECT_EQ(field.result, field.playerWon ? RaceResult::Win : RaceResult::Lost);
}

} // namespace
