/*
 * Attaches a RaceRecorder to a spawned car and checks its rounding, its sampling rhythm, the
 * contents of a snapshot and the phases that stop and restart it. The rounding cases call the
 * static Round and need no scene, while the fixture advances simulated time with the CarTest
 * helpers. Two states are checked apart from each other: canRecord, which says whether samples are
 * taken, and the fixed update tick, which runs on for about a second after canRecord has dropped.
 */
#include "hud/replay/RaceRecorder.h"

#include "cars/controller/CarTest.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <vector>

namespace hud_test {
namespace {

using Module::Core::Phase;
using Module::Replay::RaceRecorder;

struct RoundingCase {
    float recorded;
    float stored;
};

class RoundingTest : public testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, AValueIsKeptToTwoDecimalsHalfToEvenInDoublePrecision) {
    EXPECT_EQ(RaceRecorder::Round(GetParam().recorded), GetParam().stored);
}

// 0.125, 0.375 and 0.625 are exact in binary, so they are real ties and go to the even digit:
// 0.12, 0.38, 0.62. The float 1.005f lies just below its tie and gives 1.0, while 12.345f lies
// just above and gives 12.35.
INSTANTIATE_TEST_SUITE_P(Values, RoundingTest,
                         testing::Values(RoundingCase{0.125f, 0.12f}, RoundingCase{0.375f, 0.38f},
                                         RoundingCase{0.625f, 0.62f}, RoundingCase{1.005f, 1.0f},
                                         RoundingCase{12.345f, 12.35f}, RoundingCase{-0.125f, -0.12f}));

class RaceRecorderTest : public cars_test::CarTest {
protected:
    RaceRecorder& Record() { return car->GetSceneObject().AddComponent<RaceRecorder>(); }

    void SetUp() override {
        CarTest::SetUp();
        car = &SpawnCar();
    }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(RaceRecorderTest, ItDrivesItsCarByPhysicsAndSamplesEveryFourthStepFromTheFifth) {
    // The car starts disabled and kinematic so that the checks below show that adding the recorder
    // reverses both.
    car->SetEnabled(false);
    car->Rigid->SetIsKinematic(true);
    RaceRecorder& recorder = Record();
    EXPECT_TRUE(car->IsEnabled());
    EXPECT_FALSE(car->Rigid->IsKinematic());
    EXPECT_TRUE(recorder.canRecord);
    EXPECT_FALSE(recorder.IsValid());

    RunSteps(13);
    // The recorder's clock as float sums of the 0.02 s steps.
    std::vector<float> expected;
    // The sum is built step by step because the lists are compared exactly, and a product such as
    // 5 * 0.02f may differ in the last bit.
    float clock = 0.0f;
    for (int step = 1; step <= 13; ++step) {
        clock += 0.02f;
        // Steps 5, 9 and 13 pass, for times near 0.10, 0.18 and 0.26.
        if (step % 4 == 1 && step > 1) {
            expected.push_back(clock);
        }
    }
    EXPECT_EQ(recorder.times, expected);
    ASSERT_EQ(recorder.snapshots.size(), 3u);
    EXPECT_TRUE(recorder.IsValid());
    EXPECT_FLOAT_EQ(recorder.times[0], 0.10f);
}

TEST_F(RaceRecorderTest, ASnapshotHoldsTheCarsStateRounded) {
    car->GetTransform().SetPosition({1.234f, 0.5f, -7.0051f});
    car->SpeedFactor = 0.375f;
    car->angularVelocityY = 0.125f;
    const Module::Cars::Snapshot snapshot = RaceRecorder::Take(*car);
    EXPECT_EQ(snapshot.position, (engine::Vector3{1.23f, 0.5f, -7.01f}));
    EXPECT_EQ(snapshot.speedFactor, 0.38f);
    EXPECT_EQ(snapshot.angularVelocity, 0.12f);
}

TEST_F(RaceRecorderTest, TheFinishStopsRecordingAfterAFifthOfASecondAndTheTickASecondLater) {
    RaceRecorder& recorder = Record();
    gameManager.SetPhase(Phase::FINISH);
    // Unscaled waits: a slowed game does not stretch them.
    engine::Time::SetTimeScale(0.5f);
    // The waits add up to 0.18, 0.23, 1.13 and 1.28 s, which brackets the end of sampling at 0.2 s
    // and the end of the tick at 1.2 s.
    RunSeconds(0.18f);
    EXPECT_TRUE(recorder.canRecord);
    RunSeconds(0.05f);
    EXPECT_FALSE(recorder.canRecord);
    const std::size_t kept = recorder.snapshots.size();
    RunSeconds(0.9f);
    EXPECT_TRUE(recorder.IsFixedUpdateRunning());
    RunSeconds(0.15f);
    EXPECT_FALSE(recorder.IsFixedUpdateRunning());
    EXPECT_EQ(recorder.snapshots.size(), kept);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(RaceRecorderTest, TheStartRecordsAgainAndRegistersTheTickWhenItWasGone) {
    RaceRecorder& recorder = Record();
    recorder.Stop();
    RunSeconds(1.3f);
    ASSERT_FALSE(recorder.IsFixedUpdateRunning());
    gameManager.SetPhase(Phase::START);
    EXPECT_TRUE(recorder.canRecord);
    EXPECT_TRUE(recorder.IsFixedUpdateRunning());
    const std::size_t before = recorder.snapshots.size();
    RunSteps(8);
    // Eight steps hold two samples wherever the four-step cycle stood at the restart.
    EXPECT_EQ(recorder.snapshots.size(), before + 2);
}

TEST_F(RaceRecorderTest, AnObjectWithoutACarIsNotRecorded) {
    RaceRecorder& recorder = engine::SceneObject::Create("NoCar").AddComponent<RaceRecorder>();
    RunSteps(12);
    EXPECT_TRUE(recorder.snapshots.empty());
    // The clock stays at zero too, so without a car the tick does not even count time.
    EXPECT_EQ(recorder.myTime, 0.0f);
}

} // namespace
} // namespace hud_test
