#include "cars/controller/CarController.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "foundation/constants/Layers.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/track/CheckpointTrigger.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::Vector3;
using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceCarState;
using Module::Cars::RaceTypeKind;
using Module::Core::Phase;

namespace {

// A race track, the race type of the drive test on it, the catalogue cars it races, the player's first, and the seeds
// it is driven with.
struct TrackDrive {
    const char* name;
    RaceTypeKind type;
    std::vector<std::int32_t> cars;
    std::vector<std::uint32_t> seeds = {1};
};

// A pack of cars races differently with each draw of the rivals' tuning and joker laps.
const std::vector<std::uint32_t> PackSeeds = {1, 2, 3, 4, 5, 6, 7, 8};

// Every race scene of the game with cars from all six catalogue groups, each in its own race type but for two: the
// drift tracks and the endurance circuit are driven as championship races, since the autopilot does not drift and
// an endurance field of rivals starts from one place.
const std::vector<TrackDrive> Tracks = {
    {"VellmarRidge", RaceTypeKind::Championship, {500001}},
    {"FrostvanePass", RaceTypeKind::Championship, {30002}},
    {"MirrowdaleWoods", RaceTypeKind::Championship, {700001}},
    {"OstenRing", RaceTypeKind::Championship, {700002}},
    {"QuillbeckRallycross", RaceTypeKind::Rallycross, {10001, 10002, 10003, 10004}, PackSeeds},
    {"DuskholmRallycross", RaceTypeKind::Rallycross, {10005, 500003, 30004, 600001}, PackSeeds},
    {"TarnwickDocks", RaceTypeKind::Championship, {600002}},
    {"GlimmerfellIce", RaceTypeKind::Championship, {600003}},
    {"SablecrestLoop", RaceTypeKind::VS, {800002, 700003}},
    {"TutorialTrack", RaceTypeKind::VS, {30001, 10001}},
};

void PrintTo(const TrackDrive& track, std::ostream* out) {
    *out << track.name;
}

std::string PrintName(const testing::TestParamInfo<TrackDrive>& info) {
    return info.param.name;
}

// The race of the track's drive test: its race type and cars, once along a stage or one lap of a circuit.
GameRaceSetup DriveSetup(const TrackDrive& track, std::uint32_t seed) {
    GameRaceSetup setup;
    setup.seed = seed;
    setup.type = track.type;
    setup.track = track.name;
    setup.carId = track.cars.front();
    setup.rivalCarIds.assign(track.cars.begin() + 1, track.cars.end());
    setup.laps = 1;
    setup.timeLimit = 360.0f;
    return setup;
}

// The car's middle is over a verge or over nothing at all.
bool OnVerge(const Module::Cars::CarController& car) {
    engine::RaycastHit hit;
    const int roadMask = engine::LayerMask::Bit(Module::Core::Layers::Road());
    return !engine::Physics::Raycast(car.GetTransform().Position() + Vector3(0, 2, 0), Vector3::Down(), hit, 6,
                                     roadMask) ||
           hit.sceneObject->Name().find("Verge") != std::string::npos;
}

bool Racing(const GameRace& race) {
    return race.GamePhase() == Phase::START || race.GamePhase() == Phase::FINISH;
}

// The race core's joker triggers send a rival into the joker branch in the lap it drew (a rival may skip its
// joker lap): its car drives the branch to its end.
void ExpectTheRivalsDroveTheirJokerLaps(const GameRace& race, const std::vector<bool>& jokerDone) {
    int jokers = 0;
    for (int i = 1; i < race.CarCount(); ++i) {
        const auto* rival = dynamic_cast<const Module::Core::RacerRival*>(&race.Racer(i));
        ASSERT_NE(rival, nullptr);
        if (rival->forceUseJokerPathInLap >= 0) {
            ++jokers;
            EXPECT_TRUE(jokerDone[static_cast<std::size_t>(i)]) << "rival " << i;
        }
    }
    EXPECT_GT(jokers, 0) << "a rival drew its joker lap";
}

class TrackDriveTest : public tools_test::FreshGame<testing::TestWithParam<TrackDrive>> {
protected:
    void Drive(std::uint32_t seed) const;
};

TEST_P(TrackDriveTest, TheAutopilotDrivesItEndToEndThroughTheCheckpointsInOrderWithoutAReset) {
    for (std::size_t i = 0; i < GetParam().seeds.size(); ++i) {
        if (i > 0) {
            Reboot();
        }
        SCOPED_TRACE("seed " + std::to_string(GetParam().seeds[i]));
        Drive(GetParam().seeds[i]);
    }
}

void TrackDriveTest::Drive(std::uint32_t seed) const {
    GameRace race;
    std::string error;
    const GameRaceSetup setup = DriveSetup(GetParam(), seed);
    ASSERT_TRUE(race.Start(setup, error)) << error;
    // The checkpoints the player's car passes, listened to from the start, after the level load cleared the racer.
    std::vector<int> checkpoints;
    bool listening = false;
    // Frames each car spent with its middle over the verge rather than the road.
    std::vector<int> offRoad(GetParam().cars.size(), 0);
    std::vector<int> frames(GetParam().cars.size(), 0);
    // The cars that drove the joker branch to its end.
    std::vector<bool> jokerDone(GetParam().cars.size(), false);
    while (!(race.Finished() && race.EveryRacerFinished()) && race.Time() < setup.timeLimit) {
        race.Step();
        if (!Racing(race)) {
            continue;
        }
        if (!listening) {
            listening = true;
            Module::Core::RacerPlayer::Current().CheckpointTriggerEvent.Add(
                &checkpoints,
                [&checkpoints](Module::Core::CheckpointTrigger* trigger) { checkpoints.push_back(trigger->index); });
        }
        for (int i = 0; i < race.CarCount() && i < static_cast<int>(frames.size()); ++i) {
            const Module::Cars::CarController* car = race.DrivingCar(i);
            if (car && !race.State(i).finished) {
                ++frames[i];
                offRoad[i] += OnVerge(*car) ? 1 : 0;
            }
            jokerDone[i] = jokerDone[i] || race.Racer(i).jokerState == Module::Core::CarRacer::JokerState::Complete;
        }
    }
    Module::Core::RacerPlayer::Current().CheckpointTriggerEvent.Remove(&checkpoints);
    ASSERT_EQ(race.CarCount(), static_cast<int>(GetParam().cars.size()));
    for (int i = 0; i < race.CarCount(); ++i) {
        const RaceCarState state = race.State(i);
        const std::int32_t car = GetParam().cars[i];
        EXPECT_LT(offRoad[i], frames[i] / 50) << "car " << car << " ran wide";
        EXPECT_TRUE(state.finished) << "car " << car << " stopped at " << state.progress << " m";
        EXPECT_EQ(state.recoveries, 0) << "car " << car;
        RecordProperty("car_" + std::to_string(car) + "_seed_" + std::to_string(seed) + "_seconds",
                       std::to_string(state.raceTime));
    }
    for (std::size_t i = 0; i < checkpoints.size(); ++i) {
        EXPECT_EQ(checkpoints[i], static_cast<int>(i)) << "checkpoint " << i << " in order";
    }
    if (GetParam().type == RaceTypeKind::Championship) {
        EXPECT_FALSE(checkpoints.empty()) << "the stage's checkpoints to the finish";
    }
    if (GetParam().type == RaceTypeKind::Rallycross) {
        ExpectTheRivalsDroveTheirJokerLaps(race, jokerDone);
    }
}

INSTANTIATE_TEST_SUITE_P(Content, TrackDriveTest, testing::ValuesIn(Tracks), PrintName);

} // namespace
