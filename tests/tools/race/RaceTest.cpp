#include "tools/RaceSession.h"

#include "cars/controller/CarController.h"
#include "engine/math/Random.h"
#include "engine/time/FrameLoop.h"
#include "game/BootGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::RaceCarState;
using Module::Cars::RaceSession;
using Module::Cars::RaceSetup;

namespace {

// Races on the game as the executable boots it, at 30 and at 60 frames/s.
class RaceTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override { ShutdownGame(); }
    void Boot() const { BootGame({.frameRate = GetParam()}); }

    // Races with the seed, boots the game again, runs `afterBoot` and races again: the two races must be the same,
    // bit for bit.
    void ExpectTheSameRaceAfterAReboot(std::uint32_t seed, const std::function<void()>& afterBoot) const {
        RaceSetup setup;
        setup.seed = seed;
        const std::vector<RaceCarState> first = Race(setup);
        ShutdownGame();
        Boot();
        afterBoot();
        const std::vector<RaceCarState> second = Race(setup);
        ASSERT_EQ(first.size(), second.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_TRUE(first[i] == second[i]) << "car " << i;
        }
    }

    // Every car's race at the end of a full race.
    static std::vector<RaceCarState> Race(const RaceSetup& setup) {
        RaceSession session;
        std::string error;
        EXPECT_TRUE(session.Start(setup, error)) << error;
        EXPECT_TRUE(session.RunToEnd()) << "unfinished after " << session.Time() << " s";
        std::vector<RaceCarState> states;
        for (int i = 0; i < session.CarCount(); ++i) {
            states.push_back(session.State(i));
        }
        return states;
    }
};

TEST_P(RaceTest, SixCarsRunThreeLapsToTheEndWithoutStayingStuck) {
    const std::vector<RaceCarState> states = Race(RaceSetup{});
    ASSERT_EQ(states.size(), 6u);
    // A stuck car is put back on the line within the longest recovery wait and its replacement.
    const float longestRecovery = CarController::notGroundedRecoverTimeout + 1.0f;
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_TRUE(states[i].finished) << "car " << i;
        EXPECT_EQ(states[i].laps, 3) << "car " << i;
        EXPECT_LE(states[i].longestStall, longestRecovery) << "car " << i;
    }
}

TEST_P(RaceTest, SixCatalogueCarsRaceThreeLapsOfARealCircuitToTheEnd) {
    RaceSetup setup;
    setup.scene = "OstenRing";
    setup.group = "EnduranceObjects";
    setup.carIds = {500001, 10001, 700001, 800001, 30001, 600001};
    const std::vector<RaceCarState> states = Race(setup);
    ASSERT_EQ(states.size(), 6u);
    const float longestRecovery = CarController::notGroundedRecoverTimeout + 1.0f;
    for (std::size_t i = 0; i < states.size(); ++i) {
        EXPECT_TRUE(states[i].finished) << "car " << setup.carIds[i];
        EXPECT_EQ(states[i].laps, 3) << "car " << setup.carIds[i];
        EXPECT_LE(states[i].longestStall, longestRecovery) << "car " << setup.carIds[i];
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

INSTANTIATE_TEST_SUITE_P(FrameRates, RaceTest, ::testing::Values(30, 60),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

} // namespace
