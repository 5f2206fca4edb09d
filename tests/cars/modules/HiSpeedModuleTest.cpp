/*
 * Feeds a high-speed module one frame at a time with a forced speed factor and checks when a run
 * starts, ends, is interrupted by a hit and is booked into the totals. HiSpeed makes the racing
 * car and the module and hooks up the log, so it has to come before Drive, which writes to that
 * car. Durations are counted in game frames, so the limits are probed a frame or so to either
 * side.
 */
#include "cars/modules/HiSpeedModule.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/RecordingLabel.h"
#include "cars/modules/TurboModule.h"
#include "cars/modules/TurboTest.h"
#include "engine/math/MathFunctions.h"

#include <memory>
#include <string>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::HiSpeedModule;

namespace {

// One game frame.
float Step() {
    return engine::GameFrame::Seconds();
}

class HiSpeedModuleTest : public cars_test::TurboTest {
protected:
    std::unique_ptr<HiSpeedModule> HiSpeed() {
        car = &RacingCar(true);
        auto hiSpeed = std::make_unique<HiSpeedModule>();
        hiSpeed->Initialize(car);
        hiSpeed->AddOnHiSpeedChanged(&log, &cars_test::StateLog::OnChanged);
        return hiSpeed;
    }

    // Frames at the speed factor given.
    void Drive(HiSpeedModule& hiSpeed, float speedFactor, int frames) {
        car->SpeedFactor = speedFactor;
        for (int i = 0; i < frames; ++i) {
            hiSpeed.OnUpdate(Step());
        }
    }

    CarController* car = nullptr;
    cars_test::StateLog log;
};

TEST_F(HiSpeedModuleTest, TheFirstRunStartsOnTheFirstFrameAt62Percent) {
    auto hiSpeed = HiSpeed();
    Drive(*hiSpeed, 0.619f, 100);
    EXPECT_FALSE(hiSpeed->isInHiSpeed);
    // The limit is inclusive, and the frame that starts the run already counts towards its time. A
    // hundred frames just below it build up nothing.
    Drive(*hiSpeed, 0.62f, 1);
    EXPECT_TRUE(hiSpeed->isInHiSpeed);
    EXPECT_EQ(log.changes, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(hiSpeed->HiSpeedTime, Step());
}

TEST_F(HiSpeedModuleTest, ARunEndsOnlyAfterTwoSecondsInARowBelowTheEndLimit) {
    auto hiSpeed = HiSpeed();
    const int fast = engine::GameFrame::In(1.0f);
    const int between = engine::GameFrame::In(4.0f);
    const int justShortOfTwoSeconds = engine::GameFrame::In(2.0f) - 1;
    Drive(*hiSpeed, 0.9f, fast);
    // 0.61 is below the start limit but above the end limit: the run goes on.
    Drive(*hiSpeed, 0.61f, between);
    // 0.607 is already below the end limit, so this stretch stops just before it would end the
    // run.
    Drive(*hiSpeed, 0.607f, justShortOfTwoSeconds);
    // One fast frame starts the two seconds afresh. Without that, the next slow stretch would end
    // the run early.
    Drive(*hiSpeed, 0.65f, 1);
    Drive(*hiSpeed, 0.3f, justShortOfTwoSeconds);
    EXPECT_TRUE(hiSpeed->isInHiSpeed);
    const float time = hiSpeed->HiSpeedTime;
    // The slow stretches add no time: what counts is the fast frames, the frames at 0.61 and the
    // single one at 0.65.
    EXPECT_NEAR(time, static_cast<float>(fast + between + 1) * Step(), 1e-3f);
    Drive(*hiSpeed, 0.3f, 2);
    EXPECT_FALSE(hiSpeed->isInHiSpeed);
    EXPECT_EQ(log.changes, (std::vector<bool>{true, false}));
    EXPECT_FLOAT_EQ(hiSpeed->TotalHiSpeedTime, time);
    EXPECT_FLOAT_EQ(hiSpeed->HiSpeedTime, 0.0f);
}

TEST_F(HiSpeedModuleTest, ExperienceGrowsEachFrameByTheRunsTimeSoFar) {
    auto hiSpeed = HiSpeed();
    hiSpeed->xpMultiplier = 10.0f;
    int xp = 0;
    float time = 0.0f;
    for (int frame = 0; frame < 20; ++frame) {
        Drive(*hiSpeed, 0.8f, 1);
        time += Step();
        // Each frame adds the whole run's time so far, times 10 and rounded up, so later frames
        // are worth more. The time is summed frame by frame here instead of being multiplied out.
        xp += engine::math::CeilToInt(time * 10.0f);
    }
    EXPECT_EQ(hiSpeed->XP, xp);
    hiSpeed->End();
    EXPECT_EQ(hiSpeed->TotalXP, xp);
    EXPECT_EQ(hiSpeed->XP, 0);
}

TEST_F(HiSpeedModuleTest, AfterAHitTheCarMustSpendASecondAboveTheLimitAndAnUnresumedRunIsNotBooked) {
    auto hiSpeed = HiSpeed();
    Drive(*hiSpeed, 0.8f, 10);
    car->OnCarCrash.Invoke();
    EXPECT_FALSE(hiSpeed->isInHiSpeed);
    EXPECT_EQ(log.changes, (std::vector<bool>{true, false}));
    // The hit stops the run but keeps its time aside, neither cleared nor booked, so that it can
    // be resumed.
    EXPECT_NEAR(hiSpeed->HiSpeedTime, 10 * Step(), 1e-5f);
    EXPECT_FLOAT_EQ(hiSpeed->TotalHiSpeedTime, 0.0f);

    // Unlike a first run, which starts at once, this one is still held back a frame short of a
    // second.
    Drive(*hiSpeed, 0.8f, engine::GameFrame::In(1.0f) - 1);
    EXPECT_FALSE(hiSpeed->isInHiSpeed);
    Drive(*hiSpeed, 0.8f, 2);
    EXPECT_TRUE(hiSpeed->isInHiSpeed);
    // The interrupted run's time goes on.
    EXPECT_GT(hiSpeed->HiSpeedTime, 10 * Step());

    // A second hit interrupts the resumed run, and End comes before it can resume again, so its
    // time and experience are dropped.
    car->OnCollidedBarrier.Invoke();
    hiSpeed->End();
    EXPECT_FLOAT_EQ(hiSpeed->TotalHiSpeedTime, 0.0f);
    EXPECT_EQ(hiSpeed->TotalXP, 0);
    hiSpeed.reset();
    EXPECT_TRUE(car->OnCarCrash.IsEmpty() && car->OnCarRecovering.IsEmpty() && car->OnCollidedBarrier.IsEmpty());
}

TEST_F(HiSpeedModuleTest, DrivingTheWrongWayEndsTheRunAtOnce) {
    auto hiSpeed = HiSpeed();
    Drive(*hiSpeed, 0.8f, 10);
    car->isWrongWay = true;
    Drive(*hiSpeed, 0.8f, 1);
    EXPECT_FALSE(hiSpeed->isInHiSpeed);
    // There are no two seconds of grace here. The run is booked, unlike after a hit, but the
    // wrong-way frame adds nothing to its ten frames.
    EXPECT_NEAR(hiSpeed->TotalHiSpeedTime, 10 * Step(), 1e-5f);
}

TEST_F(HiSpeedModuleTest, ARunningTurboCountsAsFullSpeed) {
    auto hiSpeed = HiSpeed();
    car->turbo = Turbo(*car, 1, 0.0f);
    Charge(*car->turbo);
    car->turbo->Perform();
    // An assertion, because without a running turbo the slow frames below would prove nothing.
    ASSERT_TRUE(car->IsTurboRunning());
    // At 0.1 the car is far below the start limit, so only the turbo can start the run.
    Drive(*hiSpeed, 0.1f, 10);
    EXPECT_TRUE(hiSpeed->isInHiSpeed);
    EXPECT_NEAR(hiSpeed->HiSpeedTime, 10 * Step(), 1e-5f);
}

TEST_F(HiSpeedModuleTest, InitializeTakesTheExperienceFactorFromTheSettingsAndTheTrack) {
    cars_test::EditTrack().xpPercent = 1.5f;
    auto hiSpeed = HiSpeed();
    EXPECT_FLOAT_EQ(hiSpeed->xpMultiplier, 1.5f);
}

TEST_F(HiSpeedModuleTest, TheLabelShowsTheRunsTimeOnlyWhenItChanges) {
    auto hiSpeed = HiSpeed();
    cars_test::RecordingLabel label;
    hiSpeed->ToString(label);
    Drive(*hiSpeed, 0.8f, 1);
    hiSpeed->ToString(label);
    hiSpeed->ToString(label);
    // The first call, at time 0, writes nothing, and the third finds the time unchanged, which
    // leaves one entry.
    EXPECT_EQ(label.shown, std::vector<std::string>{"time " + std::to_string(Step())});
}

} // namespace
