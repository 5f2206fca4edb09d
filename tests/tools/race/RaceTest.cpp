#include "tools/GameRace.h"

#include "cars/controller/CarController.h"
#include "engine/math/Random.h"
#include "engine/time/FrameLoop.h"
#include "tools/race/FrameRateOption.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceCarState;
using Module::Cars::RaceTypeKind;

namespace {

// Six cars through the race core on the game as the executable boots it, at each of the player's frame-rate
// options: the player's car on the autopilot and five rivals, three laps of a rallycross circuit.
class RaceTest : public tools_test::FreshGame<::testing::TestWithParam<tools_test::FrameRateOption>> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        tools_test::ChooseFrameRate(GetParam());
    }

    static GameRaceSetup SixCars(std::uint32_t seed) {
        GameRaceSetup setup;
        setup.type = RaceTypeKind::Rallycross;
        setup.track = "QuillbeckRallycross";
        setup.laps = 3;
        setup.rivalCarIds = {10002, 500002, 700002, 800002, 30002};
        setup.seed = seed;
        return setup;
    }

    // Races with the seed, boots the game again, runs `afterBoot` and races again: the two races must be the same,
    // bit for bit.
    void ExpectTheSameRaceAfterAReboot(std::uint32_t seed, const std::function<void()>& afterBoot) const {
        const std::vector<RaceCarState> first = Race(SixCars(seed));
        Reboot();
        tools_test::ChooseFrameRate(GetParam());
        afterBoot();
        const std::vector<RaceCarState> second = Race(SixCars(seed));
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_TRUE(first[i] == second[i]) << "car " << i;
        }
    }

    // Every car's race once every racer's race has ended.
    static std::vector<RaceCarState> Race(const GameRaceSetup& setup) {
        GameRace race;
        std::string error;
        EXPECT_TRUE(race.Start(setup, error)) << error;
        EXPECT_TRUE(race.RunUntilEveryRacerFinished()) << "unfinished after " << race.Time() << " s";
        std::vector<RaceCarState> states;
        for (int i = 0; i < race.CarCount(); ++i) {
            states.push_back(race.State(i));
        }
        return states;
    }
};

TEST_P(RaceTest, SixCarsRaceThreeLapsToTheEndWithoutStayingStuck) {
    const tools_test::DrawCadence cadence;
    const std::vector<RaceCarState> states = Race(SixCars(1));
    ASSERT_EQ(states.size(), 6u);
    // The option paces the drawing only: at 30 every second game frame is drawn.
    EXPECT_EQ(cadence.ShortestGap(), GetParam().gameFramesPerDraw);
    EXPECT_EQ(cadence.LongestGap(), GetParam().gameFramesPerDraw);
    EXPECT_EQ(engine::Time::TargetFrameRate(), GetParam().drawsPerSecond) << "the player's option rules the race";
    EXPECT_EQ(states.front().laps, 3) << "the player's car";
    // A stuck car is put back on the line within the longest recovery wait and its replacement.
    const float longestRecovery = CarController::notGroundedRecoverTimeout + 1.0f;
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_TRUE(states[i].finished) << "car " << i;
        EXPECT_LE(states[i].longestStall, longestRecovery) << "car " << i;
    }
}

TEST_P(RaceTest, TheSameRaceRunsBitForBitTheSameAfterASecondBoot) {
    // A second boot in the same process starts as clean as the first.
    ExpectTheSameRaceAfterAReboot(11, [] {});
}

TEST_P(RaceTest, EffectsDrawingFromThePresentationStreamLeaveTheRaceAsItWas) {
    ExpectTheSameRaceAfterAReboot(5, [] {
        // Effects drawing far more often than the game's, inside the physics steps and once a frame.
        engine::FrameLoop::Subscribe(engine::FrameStage::Physics, [] { engine::Random::Presentation().Value(); });
        engine::FrameLoop::Subscribe(engine::FrameStage::Update, [] {
            for (int i = 0; i < 7; ++i) {
                engine::Random::Presentation().InsideUnitSphere();
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RaceTest, ::testing::ValuesIn(tools_test::FrameRateOptions),
                         [](const auto& info) { return info.param.Name(); });

} // namespace
