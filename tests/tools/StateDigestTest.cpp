#include "cars/controller/CarController.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "tools/DriveSession.h"
#include "tools/GameRace.h"
#include "tools/race/FrameRateOption.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

using Module::Cars::DriveCarState;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceCarState;

namespace {

// FNV-1a over the bit patterns of the values it is fed, so that a change in the last bit of any value shows.
class StateDigest {
public:
    void Add(std::uint32_t bits) {
        for (int byte = 0; byte < 4; ++byte) {
            value = (value ^ ((bits >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
        }
    }
    void Add(float number) { Add(std::bit_cast<std::uint32_t>(number)); }
    void Add(int number) { Add(static_cast<std::uint32_t>(number)); }
    void Add(const engine::Vector3& v) { AddAll(v.x, v.y, v.z); }
    void Add(const engine::Quaternion& q) { AddAll(q.x, q.y, q.z, q.w); }
    template <typename... Values> void AddAll(const Values&... values) { (Add(values), ...); }
    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0xcbf29ce484222325ull;
};

std::string Hex(std::uint64_t value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text = "0x";
    for (int shift = 60; shift >= 0; shift -= 4) {
        text += digits[(value >> shift) & 0xfu];
    }
    return text;
}

// Every car's state at every step of a whole race through the race core, to the end of every racer's race, folded
// into one digest.
std::uint64_t RaceDigest(const GameRaceSetup& setup) {
    Module::Cars::GameRace race;
    std::string error;
    EXPECT_TRUE(race.Start(setup, error)) << error;
    StateDigest digest;
    while (!(race.Finished() && race.EveryRacerFinished()) && race.Time() < setup.timeLimit) {
        race.Step();
        for (int i = 0; i < race.CarCount(); ++i) {
            const RaceCarState state = race.State(i);
            digest.AddAll(state.progress, state.laps, state.raceTime, state.recoveries, state.position, state.rotation,
                          state.velocity, state.angularVelocity);
        }
    }
    EXPECT_TRUE(race.Finished() && race.EveryRacerFinished()) << "unfinished after " << race.Time() << " s";
    return digest.Value();
}

// The same for a scripted drive of the given number of game frames.
std::uint64_t DriveDigest(const Module::Cars::DriveSetup& setup, int frames) {
    Module::Cars::DriveSession session;
    std::string error;
    EXPECT_TRUE(session.Start(setup, error)) << error;
    StateDigest digest;
    for (int frame = 0; frame < frames; ++frame) {
        session.RunFrames(1);
        for (int i = 0; i < session.CarCount(); ++i) {
            const DriveCarState state = session.State(i);
            digest.AddAll(state.speedKmh, state.gear, state.rpm, state.groundedWheels, static_cast<int>(state.road),
                          state.position, state.rotation, state.velocity, state.angularVelocity);
        }
    }
    return digest.Value();
}

// The recorded digests of a fixed race and a fixed drive. Work that only makes the simulation faster keeps them; a
// change of the simulation's results changes them, and then they are recorded again, on purpose, from the message.
using StateDigestTest = tools_test::FreshGame<>;

// The same race at every frame-rate option the player may choose: the option paces only the drawing.
class RaceDigestAtFrameRateTest : public tools_test::FreshGame<::testing::TestWithParam<tools_test::FrameRateOption>> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        tools_test::ChooseFrameRate(GetParam());
    }
};

TEST_P(RaceDigestAtFrameRateTest, ASixCarRallycrossRaceMatchesItsRecordedDigest) {
    const tools_test::DrawCadence cadence;
    GameRaceSetup setup;
    setup.type = Module::Cars::RaceTypeKind::Rallycross;
    setup.track = "DuskholmRallycross";
    setup.laps = 2;
    setup.rivalCarIds = {10001, 700001, 800001, 30001, 600001};
    setup.seed = 7;
    const std::uint64_t digest = RaceDigest(setup);
    EXPECT_EQ(Hex(digest), "0x779f55c3738a1c32") << "the race's results changed; if on purpose, record the new digest";
    EXPECT_EQ(cadence.LongestGap(), GetParam().gameFramesPerDraw);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RaceDigestAtFrameRateTest, ::testing::ValuesIn(tools_test::FrameRateOptions),
                         [](const auto& info) { return info.param.Name(); });

TEST_F(StateDigestTest, AScriptedDriveOfSixCarsMatchesItsRecordedDigest) {
    Module::Cars::DriveSetup setup;
    setup.carId = 30001;
    setup.level = 3;
    setup.cars = 6;
    std::string error;
    ASSERT_TRUE(Module::Cars::DriveScript::Parse("0 1 0 0\n8 1 0 0.4\n14 0.3 1 -0.6\n20 1 0 0\n", setup.script, error))
        << error;
    const std::uint64_t digest = DriveDigest(setup, engine::GameFrame::In(30.0f));
    EXPECT_EQ(Hex(digest), "0x8921a0764bd22f69") << "the drive's results changed; if on purpose, record the new digest";
}

} // namespace
