/*
 * Checks the turbo module's cycle: it idles, charges one level after another, reports itself
 * ready, performs a boost and goes back to idle until a delayed step starts the next filling.
 * Initialising it with a racer fixes the level, the number of charges and the fill time, and the
 * frame updates then move Fill, Efficiency, distance and experience. Most cases step the module by
 * hand and count the frames until a condition holds, allowing a frame or so for steps that take
 * effect on the next update. The tutorial, rivals, interruptions and unusable templates are
 * covered as exceptions to that cycle.
 */
#include "cars/modules/TurboModule.h"

#include "cars/catalogue/CarSettings.h"
#include "cars/modules/RecordingLabel.h"
#include "cars/modules/TurboTest.h"
#include "engine/core/Json.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "support/LogCapture.h"

#include <cmath>
#include <memory>
#include <vector>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::TurboModule;

namespace {

class TurboModuleTest : public cars_test::TurboTest {};

TEST_F(TurboModuleTest, ChargesAndLevelFollowTheUpgradeLevelAndTheLastLevelCoversHigherOnes) {
    struct Case {
        int upgradeLevel;
        int level;
        engine::Color button;
    };
    // The level is the upgrade level less one, kept between 0 and the template's last index 2:
    // upgrade 7 gives level 2 and upgrade 0 gives level 0. The capacity is one more than the
    // level, while maxCapacity stays at 4 for each of them.
    const Case cases[] = {
        {1, 0, {1, 0, 0, 1}},
        {3, 2, {1, 1, 0, 1}},
        {7, 2, {1, 1, 0, 1}},
        {0, 0, {1, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        auto turbo = Turbo(car, c.upgradeLevel, 0.0f);

        EXPECT_TRUE(turbo->Active());
        EXPECT_EQ(turbo->Level, c.level) << "upgrade level " << c.upgradeLevel;
        EXPECT_EQ(turbo->capacity, c.level + 1) << "upgrade level " << c.upgradeLevel;
        EXPECT_EQ(turbo->GetButtonColor(), c.button) << "upgrade level " << c.upgradeLevel;
        EXPECT_EQ(turbo->maxCapacity, 4);
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(TurboModuleTest, TheStartingFillShortensThePlayersChargesUntilTheFirstBoostHasEnded) {
    struct Case {
        bool player;
        float fill;
        float perCharge;
    };
    // Three charges of a 30 s turbo: 10 s each, (30 x (1 - 0.5 / 3)) / 3 for a player starting half full.
    const Case cases[] = {{true, 0.5f, 25.0f / 3.0f}, {false, 0.5f, 10.0f}, {true, 0.0f, 10.0f}};
    for (const Case& c : cases) {
        CarController& car = RacingCar(c.player);
        auto turbo = Turbo(car, 3, c.fill);
        EXPECT_NEAR(turbo->durationPerLevelFill, c.perCharge, 1e-4f) << "player " << c.player << ", fill " << c.fill;
        // The flag is set for a player even when starting empty, where the shortened and the
        // normal time are the same; a rival has nothing to reset.
        EXPECT_EQ(turbo->fillDurationNeedsReset, c.player) << "player " << c.player << ", fill " << c.fill;
        car.DestroyCar();
        RunFrames(1);
    }

    CarController& car = RacingCar(true);
    auto turbo = Turbo(car, 3, 0.5f);
    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    // Each charge takes its full time (also the half one) and one more frame to move on to the next.
    const int firstFill = FramesUntil(*turbo, [&] { return turbo->IsCharged(); });
    EXPECT_NEAR(firstFill * FrameTime(), 3 * (25.0f / 3.0f + FrameTime()), 3 * FrameTime());

    // The shortened time lasts for the first filling only. Once the boost has ended a charge takes
    // the full 10 s again, so the second filling needs about 30 s where the first needed about 25
    // s.
    turbo->Perform();
    FinishBoost(*turbo);
    EXPECT_FLOAT_EQ(turbo->durationPerLevelFill, 10.0f);
    EXPECT_FALSE(turbo->fillDurationNeedsReset);
    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    const int secondFill = FramesUntil(*turbo, [&] { return turbo->IsCharged(); });
    EXPECT_NEAR(secondFill * FrameTime(), 3 * (10.0f + FrameTime()), 3 * FrameTime());
}

// Follows one full cycle with three charges. OnReady must fire once, on becoming charged, and the
// state listener must hear one true at the start of the boost and one false at its end.
TEST_F(TurboModuleTest, IsChargedOnlyWhenTheLastChargeIsFullAndFiresTheTopLevel) {
    CarController& car = RacingCar(true);
    // 2.5 of 3 charges: the rest fills in 30 x (1 - 2.5 / 3) / 3 s.
    auto turbo = Turbo(car, 3, 2.5f);
    int ready = 0;
    turbo->OnReady.Add(this, [&ready] { ++ready; });
    cars_test::StateLog log;
    turbo->AddOnStateChange(&log, &cars_test::StateLog::OnChanged);
    // Fired too early: nothing.
    turbo->Perform();
    EXPECT_FALSE(turbo->IsPerforming());

    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    EXPECT_FLOAT_EQ(turbo->maxFill, 3.0f);
    Charge(*turbo);
    EXPECT_EQ(ready, 1);
    EXPECT_FLOAT_EQ(turbo->Fill, 3.0f);
    EXPECT_FLOAT_EQ(turbo->FillRate(), 1.0f);
    EXPECT_EQ(turbo->FillIndex(), 2);
    // Stays charged for a while longer to show that OnReady is not raised again on later frames.
    Frames(*turbo, engine::GameFrame::In(0.2f));
    EXPECT_EQ(ready, 1);

    turbo->Perform();
    EXPECT_TRUE(turbo->IsPerforming());
    EXPECT_EQ(turbo->PerformInd, 2);
    EXPECT_EQ(turbo->lastPerformed, 2);
    EXPECT_FALSE(turbo->IsFull);
    EXPECT_FLOAT_EQ(turbo->performDuration, 4.0f);
    // The rate runs from a base of 0.25 and adds 0.75 times the fired index over the capacity: 2 /
    // 3 x 0.75 + 0.25 = 0.75.
    EXPECT_FLOAT_EQ(turbo->PerformingLevelRate(), 2.0f / 3.0f * 0.75f + 0.25f);
    EXPECT_FLOAT_EQ(turbo->Efficiency, 1.0f);
    EXPECT_EQ(log.changes, std::vector<bool>{true});

    // The strength decays as 1 - t^5 while the whole charge drains, whatever level was fired.
    Frames(*turbo, engine::GameFrame::In(2.0f));
    // Halfway through the 4 s boost t is 0.5, so the strength is still 1 - 0.03125 = 0.96875,
    // while the fill has dropped evenly from 3 to 1.5. Most of the strength is lost near the end.
    EXPECT_NEAR(turbo->Efficiency, 1.0f - std::pow(0.5f, 5.0f), 1e-4f);
    EXPECT_NEAR(turbo->Fill, 1.5f, 1e-4f);
    const int rest = FramesUntil(*turbo, [&] { return !turbo->IsPerforming(); });
    EXPECT_NEAR(rest, engine::GameFrame::In(2.0f), 1);
    // IsPerforming turns false one frame before the state changes. Code that waits for it must not
    // expect the strength to be 0 or the listeners to have been told yet; that happens on the next
    // frame.
    EXPECT_TRUE(turbo->state == TurboModule::TurboState::Performing);
    EXPECT_GE(turbo->Efficiency, 0.0f);
    Frame(*turbo);
    EXPECT_FLOAT_EQ(turbo->Efficiency, 0.0f);
    EXPECT_EQ(log.changes, (std::vector<bool>{true, false}));
}

// Outside the tutorial the shove adds 0.12 x mass x step length to the forward speed, because the
// mass enters as an acceleration. A mass of 1000 and a step of 0.02 s would give 2.4. In the
// tutorial there is no shove.
TEST_F(TurboModuleTest, TheForwardShoveIsAnAccelerationOfATenthOfTheMassAndMoreOutsideTheTutorial) {
    for (bool tutorial : {false, true}) {
        gameMode.tutorial = tutorial;
        // High above the ground, so nothing but gravity and the shove acts on the body.
        CarController& car = RacingCar(true, false, {0, 20, 0});
        auto turbo = Turbo(car, 1, 1.0f);
        // Jumps straight to the charged state, since Perform does nothing before that and the
        // filling itself is not of interest here.
        turbo->state = TurboModule::TurboState::Charged;

        turbo->Perform();
        RunSteps(1);

        const float expected = tutorial ? 0.0f : car.GetMass() * 0.12f * engine::Time::FixedDeltaTime();
        // Only the part of the velocity along the car's heading is compared, which leaves the fall
        // out of the result.
        EXPECT_NEAR(Vector3::Dot(car.Rigid->Velocity(), car.GetTransform().Forward()), expected, 0.02f)
            << "tutorial " << tutorial;
        car.DestroyCar();
        RunFrames(1);
    }
}

// Both ways of ending a boost leave the module idle with no fill and no strength. Only the wait
// before the next filling differs.
TEST_F(TurboModuleTest, AnInterruptedBoostRechargesAfterPointSevenSecondsAndAFinishedOneAfterOnePointTwo) {
    struct Case {
        bool interrupt;
        float delay;
    };
    for (const Case& c : {Case{true, 0.7f}, Case{false, 1.2f}}) {
        CarController& car = RacingCar(true);
        auto turbo = Turbo(car, 1, 0.0f);
        Charge(*turbo);
        turbo->Perform();
        Frames(*turbo, engine::GameFrame::In(0.2f));
        // Interrupt(false) ends the boost within the call itself, whereas FinishBoost lets it run
        // out.
        if (c.interrupt) {
            turbo->Interrupt(false);
        } else {
            FinishBoost(*turbo);
        }
        EXPECT_EQ(turbo->state, TurboModule::TurboState::Idle);
        EXPECT_FLOAT_EQ(turbo->Fill, 0.0f);
        EXPECT_FLOAT_EQ(turbo->Efficiency, 0.0f);

        // Each delayed step starts counting on the frame after it was made.
        const int frames = FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
        EXPECT_NEAR(frames * FrameTime(), c.delay, 2.5f * FrameTime()) << "interrupt " << c.interrupt;
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(TurboModuleTest, ASmoothInterruptDrainsTheRestThreeTimesFasterAndHoldsAFillingForOnePointFiveSeconds) {
    CarController& car = RacingCar(true);
    auto turbo = Turbo(car, 1, 0.0f);
    // Outside a boost or a filling an interrupt does nothing.
    turbo->Interrupt(true);
    EXPECT_FALSE(turbo->paused);

    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    Frames(*turbo, engine::GameFrame::In(1.0f));
    const float fill = turbo->Fill;
    turbo->Interrupt(true);
    // The fill is compared at 1.4 s, just inside the hold, and at 1.6 s, just after it, when it
    // must be growing again.
    Frames(*turbo, engine::GameFrame::In(1.4f));
    EXPECT_FLOAT_EQ(turbo->Fill, fill);
    Frames(*turbo, engine::GameFrame::In(0.2f));
    EXPECT_GT(turbo->Fill, fill);

    Charge(*turbo);
    turbo->Perform();
    // Half of a 2 s boost, then the other half in 0.3 x 1 s.
    Frames(*turbo, engine::GameFrame::In(1.0f));
    turbo->Interrupt(true);
    // The whole duration is scaled, 2 s x 0.3 = 0.6 s, and the share already used is kept. With
    // half of the boost done, 0.3 s remain.
    EXPECT_FLOAT_EQ(turbo->performDuration, 0.6f);
    const int rest = FramesUntil(*turbo, [&] { return !turbo->IsPerforming(); });
    EXPECT_NEAR(rest * FrameTime(), 0.3f, 1.5f * FrameTime());
}

TEST_F(TurboModuleTest, ThePlayersBoostDistanceSumsSquaredDisplacementsAndItsExperienceGrowsEachFrame) {
    CarController& car = RacingCar(true);
    auto turbo = Turbo(car, 1, 0.0f);
    Charge(*turbo);
    turbo->Perform();
    cars_test::RecordingLabel label;

    // Half a metre a frame: a quarter of a square metre each.
    float distance = 0.0f;
    int xp = 0;
    for (int frame = 0; frame < 10; ++frame) {
        car.GetTransform().SetPosition(car.GetTransform().Position() + Vector3(0, 0, 0.5f));
        Frame(*turbo);
        distance += 0.25f;
        // Experience is added each frame from the distance so far, rounded up each time. The first
        // eight frames give 1 each and the last two give 2 each, as 0.5 x 2.25 = 1.125 rounds up
        // to 2, which makes 12 in all.
        xp += engine::math::CeilToInt(0.5f * distance);
    }
    EXPECT_NEAR(turbo->Distance, 2.5f, 1e-4f);
    EXPECT_EQ(turbo->XP, xp);
    turbo->ToString(label);
    // The second call must add nothing: a label is written to only when the distance has changed.
    // The value shown is three times the stored one, 7.5 for 2.5.
    turbo->ToString(label);
    EXPECT_EQ(label.shown, std::vector<std::string>{"distance " + std::to_string(turbo->Distance * 3.0f)});

    // Standing still, recovering or crashing adds nothing; the way driven meanwhile counts as one jump later.
    Frame(*turbo);
    car.SetIsRecovering(true);
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vector3(0, 0, 0.5f));
    Frame(*turbo);
    car.SetIsRecovering(false);
    car.SetIsCrashing(true);
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vector3(0, 0, 0.5f));
    Frame(*turbo);
    car.SetIsCrashing(false);
    EXPECT_NEAR(turbo->Distance, 2.5f, 1e-4f);
    EXPECT_EQ(turbo->XP, xp);
    // The last measured position was not moved along while recovering and crashing, so the two
    // half metres now count as one step of 1 m. Squared that adds 1, not 2 x 0.25 = 0.5, and
    // brings the distance to 3.5.
    Frame(*turbo);
    EXPECT_NEAR(turbo->Distance, 3.5f, 1e-4f);

    // The end of the boost books its experience at once and its distance 0.5 s later.
    FinishBoost(*turbo);
    EXPECT_EQ(turbo->TotalXP, turbo->XP);
    EXPECT_NEAR(turbo->Distance, 3.5f, 1e-4f);
    // Until it is booked the distance can still be read; then it moves into TotalDistance and
    // returns to 0.
    const int frames = FramesUntil(*turbo, [&] { return turbo->Distance == 0.0f; });
    EXPECT_NEAR(frames * FrameTime(), 0.5f, 1.5f * FrameTime());
    EXPECT_NEAR(turbo->TotalDistance, 3.5f, 1e-4f);
}

// A move of 2 m would add 4 to a player's distance. A rival's boost must book nothing, not even
// when it ends.
TEST_F(TurboModuleTest, ARivalsBoostMeasuresNoDistanceAndBooksNoExperience) {
    CarController& car = RacingCar(false);
    auto turbo = Turbo(car, 1, 0.0f);
    Charge(*turbo);
    turbo->Perform();
    car.GetTransform().SetPosition(car.GetTransform().Position() + Vector3(0, 0, 2.0f));
    Frames(*turbo, engine::GameFrame::In(0.1f));
    turbo->Interrupt(false);
    EXPECT_FLOAT_EQ(turbo->TotalDistance, 0.0f);
    EXPECT_EQ(turbo->TotalXP, 0);
}

TEST_F(TurboModuleTest, ACrashRecoveryOrBarrierHitEndsTheBoostAtOnceUntilTheModuleIsGone) {
    CarController& car = RacingCar(true);
    // The module subscribes to these three events of the car and has to leave them when it is
    // destroyed, as the car lives on. One module goes through all three in turn, so each event
    // also has to leave it able to charge again.
    const std::vector<Callback<>*> events = {&car.OnCarCrash, &car.OnCarRecovering, &car.OnCollidedBarrier};
    auto turbo = Turbo(car, 1, 0.0f);
    for (Callback<>* event : events) {
        Charge(*turbo);
        turbo->Perform();
        Frame(*turbo);
        event->Invoke();
        EXPECT_EQ(turbo->state, TurboModule::TurboState::Idle);
    }
    // A module that goes while its charging is scheduled leaves nothing behind.
    turbo.reset();
    for (Callback<>* event : events) {
        EXPECT_TRUE(event->IsEmpty());
    }
    // An interrupted boost starts its next filling after 0.7 s. A second of frames runs past that
    // moment, so a step still scheduled for the destroyed module would be called here.
    RunFrames(60);
}

// Pausing the module and ending the car's race are tried one after the other on the same filling,
// and each alone has to stop it.
TEST_F(TurboModuleTest, WhileTheCarIsNotRacingOrTheModuleIsPausedNothingMoves) {
    CarController& car = RacingCar(true);
    auto turbo = Turbo(car, 1, 0.0f);
    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    const float fill = turbo->Fill;
    turbo->SetPaused(true);
    Frames(*turbo, engine::GameFrame::In(0.4f));
    EXPECT_FLOAT_EQ(turbo->Fill, fill);
    turbo->SetPaused(false);
    car.SetState(Module::Cars::RaceState::Finished);
    Frames(*turbo, engine::GameFrame::In(0.4f));
    EXPECT_FLOAT_EQ(turbo->Fill, fill);
}

TEST_F(TurboModuleTest, TheTutorialStopsAtEightTenthsAndIsReadyOnlyThroughItsTriggerOnceTheCarIsQuiet) {
    gameMode.tutorial = true;
    CarController& car = RacingCar(true);
    // The upgrade level of 3 and the starting fill of 2 are both ignored in the tutorial, which
    // has a single charge of 6 s with its own colour.
    auto turbo = Turbo(car, 3, 2.0f);
    EXPECT_EQ(turbo->Level, 0);
    EXPECT_FLOAT_EQ(turbo->Fill, 0.0f);
    EXPECT_FLOAT_EQ(turbo->durationPerLevelFill, 6.0f);
    EXPECT_EQ(turbo->GetButtonColor(), engine::Color(0, 0, 1, 1));
    int ready = 0;
    turbo->OnReady.Add(this, [&ready] { ++ready; });

    FramesUntil(*turbo, [&] { return turbo->IsCharging(); });
    // Nothing but the trigger takes it further.
    Frames(*turbo, engine::GameFrame::In(12.0f));
    EXPECT_NEAR(turbo->Fill, 0.8f, 1e-5f);
    EXPECT_TRUE(turbo->IsCharging());

    // The trigger takes the module out of charging, but the last part of the fill waits for as
    // long as the car is in a collision. When that is over the fill jumps to 1 and the turbo is
    // charged.
    car.SetHasCollision(true);
    turbo->OnTurboTrigger();
    EXPECT_EQ(turbo->state, TurboModule::TurboState::Idle);
    Frames(*turbo, engine::GameFrame::In(0.6f));
    EXPECT_NEAR(turbo->Fill, 0.8f, 1e-5f);
    car.SetHasCollision(false);
    FramesUntil(*turbo, [&] { return turbo->IsCharged(); });
    EXPECT_FLOAT_EQ(turbo->Fill, 1.0f);
    // OnReady follows the charged state a moment later, so a few frames pass before it is counted.
    Frames(*turbo, engine::GameFrame::In(0.04f));
    EXPECT_EQ(ready, 1);

    turbo->Perform();
    EXPECT_EQ(turbo->PerformInd, 0);
    EXPECT_FLOAT_EQ(turbo->performDuration, 2.5f);
}

// Each module lacks exactly one thing. The first has a racer, but a template with the wrong kinds
// of values, which Read has to accept without failing. The second has a proper template and no
// racer. Both stay inactive and log their reason.
TEST_F(TurboModuleTest, BadTemplatesAndMissingRacersLeaveTheTurboOff) {
    testing_support::LogCapture logs;
    CarController& car = RacingCar(true);
    TurboModule noLevels;
    racer.controller = &car;
    noLevels.Read(*engine::ParseJson(R"({"levels": "none", "tutorialLevel": [1, 2]})"));
    noLevels.Initialize(&racer);
    EXPECT_FALSE(noLevels.Active());

    TurboModule noRacer;
    noRacer.Read(*engine::ParseJson(TurboTemplate));
    noRacer.Initialize(nullptr);
    EXPECT_FALSE(noRacer.Active());
    EXPECT_TRUE(logs.Contains("its template has no levels") && logs.Contains("it has no racer"));
    EXPECT_EQ(noRacer.GetParticleColor(), engine::Color(1, 0, 0, 0.5f));
    // A level past the end of the template has no colour of its own and gives the clear one
    // instead of reading outside the list.
    noRacer.Level = 5;
    EXPECT_EQ(noRacer.GetParticleColor(), engine::Color::Clear());
}

// Reads the template from the car settings rather than the test's own, and checks that it is
// usable: one level for each of the four upgrade levels, each with positive times and a visible
// button.
TEST_F(TurboModuleTest, TheCarSettingsTemplateGivesALevelPerCarLevelAndTheTrackScalesItsExperience) {
    cars_test::EditTrack().xpPercent = 1.5f;
    CarController& car = RacingCar(true);
    racer.controller = &car;
    racer.carUpgradeLevel = 4;
    TurboModule turbo;
    turbo.Read(Module::Cars::CarSettings::Instance().turboModule);
    turbo.Initialize(&racer);
    ASSERT_EQ(turbo.levels.size(), 4u);
    EXPECT_EQ(turbo.capacity, 4);
    // The template's 0.4 is scaled by the track's 1.5 to 0.6. The track is changed before
    // Initialize, which is where the two are combined.
    EXPECT_FLOAT_EQ(turbo.xpMultiplier, 0.4f * 1.5f);
    EXPECT_GT(turbo.tutorialLevel.performDuration, 0.0f);
    for (const Module::Cars::TurboLevel& level : turbo.levels) {
        EXPECT_GT(level.fillDuration, 0.0f);
        EXPECT_GT(level.performDuration, 0.0f);
        EXPECT_GT(level.buttonColor.a, 0.0f);
    }
}

// The shortened fill time of a full single charge is 0, and a frame without time adds another 0,
// so dividing one by the other would give no number. The charge has to count as full all the same.
TEST_F(TurboModuleTest, AFullStartChargesAtOnceAlsoOnAFrameWithoutTime) {
    CarController& car = RacingCar(true);
    // A full single charge leaves no time to fill until the first boost has ended.
    auto turbo = Turbo(car, 1, 1.0f);
    EXPECT_FLOAT_EQ(turbo->durationPerLevelFill, 0.0f);
    turbo->state = TurboModule::TurboState::Charging;
    // Both values are set, so the filling starts from a consistent halfway point and the jump to 1
    // is plainly the work of the update.
    turbo->prevFill = turbo->Fill = 0.5f;
    turbo->OnUpdate(0.0f);
    EXPECT_FLOAT_EQ(turbo->Fill, 1.0f);
    // The first update fills the charge and the second one moves on to the charged state, the same
    // extra frame that each ordinary charge takes.
    turbo->OnUpdate(0.0f);
    EXPECT_TRUE(turbo->IsCharged());
}

} // namespace
