/*
 * Ticks a drift module by hand against a player car whose speed and handbrake skid factors are
 * forced, and checks points, experience, grading, end events and label text. Drift builds the
 * module and hooks it to the log, and Slide feeds it fixed steps; several tests repeat this for
 * the standard and the simple module. Tests also write the module's timers and counters directly
 * to reach a state without driving there. The log and the car pointer are shared by the cases of a
 * loop, so each case cleans up before the next.
 */
#include "cars/modules/DriftModule.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/RecordingLabel.h"
#include "cars/modules/SkidCalculus.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"

#include <memory>
#include <string>
#include <vector>

using Module::Cars::CarController;
using Module::Cars::DriftLevel;
using Module::Cars::DriftModule;

namespace {

// The fixed step the drift module is ticked on.
constexpr float Step = engine::Time::DefaultFixedDeltaTime;

class DriftModuleTest : public cars_test::CarTest {
protected:
    struct EndLog {
        std::vector<DriftLevel> levels;
        int starts = 0;
        void OnEnd(DriftLevel level) { levels.push_back(level); }
        void OnStart() { ++starts; }
    };

    // Points car at a newly spawned car, so a loop has to destroy the previous one first. The
    // speed factor of 0.5 is fast enough to count as a slide; 0.05 is used later as too slow.
    std::unique_ptr<DriftModule> Drift(bool standard) {
        car = &SpawnCar();
        car->SetIsPlayer(true);
        auto drift = std::make_unique<DriftModule>();
        drift->Initialize(car, standard);
        // The module is given the log's address, so the log has to outlive it. It does, being a
        // fixture member while the module is a local of the test.
        drift->AddOnEnd(&log, &EndLog::OnEnd);
        drift->AddOnStart(&log, &EndLog::OnStart);
        car->SpeedFactor = 0.5f;
        return drift;
    }

    // Steps with the handbrake factor given.
    void Slide(DriftModule& drift, float handbrake, int steps) {
        // The factor decides whether the steps slide: 0.75 and 0.5 earn points, while 0.42 earns
        // none and 0 lets the drift run out.
        car->skidCalculus->HandbrakeFactor = handbrake;
        for (int i = 0; i < steps; ++i) {
            drift.OnFixedUpdate(Step);
        }
    }

    CarController* car = nullptr;
    EndLog log;
};

TEST_F(DriftModuleTest, EachSlidingStepAddsTheNearestWholePointsWithHalvesToTheEvenOne) {
    struct Case {
        bool standard;
        float multiplier;
        float handbrake;
        int points;
    };
    // The points are multiplier times factor, rounded: 6 x 0.75 = 4.5 gives 4, 11 x 0.5 = 5.5
    // gives 6 and 7 x 0.5 = 3.5 gives 4. With 0.42 the product is 2.52, yet 0 is expected, because
    // so weak a factor is no slide at all.
    const Case cases[] = {
        {true, 6.0f, 0.75f, 4}, {true, 11.0f, 0.5f, 6},  {true, 7.0f, 0.5f, 4},   {true, 6.0f, 0.5f, 3},
        {true, 6.0f, 0.42f, 0}, {false, 6.0f, 0.75f, 4}, {false, 6.0f, 0.42f, 0},
    };
    for (const Case& c : cases) {
        auto drift = Drift(c.standard);
        // Set after Drift, since Initialize writes its own multiplier.
        drift->pointMultiplier = c.multiplier;
        // Past the standard module's first 0.1 s of sliding.
        drift->driftingTimer = 1.0f;
        Slide(*drift, c.handbrake, 1);
        EXPECT_EQ(drift->Points, c.points) << c.multiplier << " x " << c.handbrake;
        car->DestroyCar();
        RunFrames(1);
    }
}

TEST_F(DriftModuleTest, AStandardDriftEarnsNothingInItsFirstTenthOfASecondOrWhileTheCarTouchesSomething) {
    auto drift = Drift(true);
    // Four steps stay inside the first tenth of a second, and the two after them cross it.
    Slide(*drift, 0.75f, 4);
    EXPECT_EQ(drift->Points, 0);
    EXPECT_FALSE(drift->CanEarnPoints);
    Slide(*drift, 0.75f, 2);
    EXPECT_GT(drift->Points, 0);
    EXPECT_EQ(log.starts, 1);
    EXPECT_EQ(drift->CurrentState, DriftModule::State::Active);

    const int points = drift->Points;
    // The touch freezes the points and moves the drift to Ending without taking away what was
    // earned.
    car->SetHasCollision(true);
    Slide(*drift, 0.75f, 5);
    EXPECT_EQ(drift->Points, points);
    EXPECT_EQ(drift->CurrentState, DriftModule::State::Ending);
    // Too slow counts as no slide.
    car->SetHasCollision(false);
    car->SpeedFactor = 0.05f;
    Slide(*drift, 0.75f, 5);
    EXPECT_EQ(drift->Points, points);
}

TEST_F(DriftModuleTest, ExperienceGrowsEachStepByTheRunningPoints) {
    auto drift = Drift(true);
    drift->xpMultiplier = 0.1f;
    drift->driftingTimer = 1.0f;
    int xp = 0;
    for (int step = 1; step <= 10; ++step) {
        Slide(*drift, 0.75f, 1);
        // With the standard multiplier of 6 each step earns 4 points, so the running points are 4,
        // 8, 12 and so on. Step 1 adds ceil(0.4) = 1 experience and step 3 adds ceil(1.2) = 2.
        xp += engine::math::CeilToInt(0.1f * static_cast<float>(4 * step));
    }
    EXPECT_EQ(drift->XP, xp);
    // The second written into driftingTimer above is not part of the drift's own duration.
    EXPECT_NEAR(drift->DriftSec, 10 * Step, 1e-5f);
}

TEST_F(DriftModuleTest, AStandardDriftEnds1Point8SecondsAfterTheSlideStopsAndTheSimpleOneOnlyWhenTold) {
    for (bool standard : {true, false}) {
        auto drift = Drift(standard);
        drift->driftingTimer = 1.0f;
        Slide(*drift, 0.75f, 3);
        const int points = drift->Points;
        // The end lies between 89 and 91 idle steps, which puts 1.8 s at a step of about 0.02 s.
        Slide(*drift, 0.0f, 89);
        EXPECT_TRUE(log.levels.empty()) << "standard " << standard;
        Slide(*drift, 0.0f, 2);
        EXPECT_EQ(log.levels.size(), standard ? 1u : 0u) << "standard " << standard;
        EXPECT_EQ(drift->IsDriftEnded, standard) << "standard " << standard;
        EXPECT_EQ(drift->TotalPoints, standard ? points : 0) << "standard " << standard;
        // This closes the simple drift, which never ran out by itself. For the standard one,
        // already ended, it must neither raise a second event nor book the points twice.
        drift->EndDrift();
        EXPECT_EQ(log.levels.size(), 1u) << "standard " << standard;
        EXPECT_EQ(drift->TotalPoints, points) << "standard " << standard;
        // Assigning a fresh value clears the log but keeps its address.
        log = {};
        car->DestroyCar();
        RunFrames(1);
    }
}

TEST_F(DriftModuleTest, AFinishedDriftIsGradedByPointsAboveEachLimit) {
    struct Case {
        int points;
        DriftLevel level;
        DriftModule::State state;
    };
    // The limits are exclusive: 1000 points earn no level and 1001 earn PERFECT. A drift without a
    // level still raises the end event, with None.
    const Case cases[] = {
        {1000, DriftLevel::None, DriftModule::State::End},
        {1001, DriftLevel::PERFECT, DriftModule::State::EndWithLevel},
        {2001, DriftLevel::EXCELLENT, DriftModule::State::EndWithLevel},
        {5001, DriftLevel::OUTSTANDING, DriftModule::State::EndWithLevel},
        {0, DriftLevel::None, DriftModule::State::End},
    };
    for (const Case& c : cases) {
        auto drift = Drift(true);
        // EndDrift ignores a closed drift, so this one is made to look as if it were running.
        drift->CurrentState = DriftModule::State::Active;
        drift->IsDriftEnded = false;
        drift->Points = c.points;
        drift->XP = c.points ? 7 : 0;
        drift->DriftSec = 2.0f;
        drift->EndDrift();
        EXPECT_EQ(log.levels, std::vector<DriftLevel>{c.level}) << c.points;
        EXPECT_EQ(drift->CurrentState, c.state) << c.points;
        EXPECT_EQ(drift->TotalPoints, c.points) << c.points;
        EXPECT_EQ(drift->TotalXP, c.points ? 7 : 0) << c.points;
        // A drift without points books no time either, although DriftSec was set to 2.
        EXPECT_FLOAT_EQ(drift->DriftTotalSec, c.points ? 2.0f : 0.0f) << c.points;
        EXPECT_EQ(drift->Points, 0);
        EXPECT_EQ(drift->XP, 0);
        // A closed drift stays closed without another event.
        drift->EndDrift();
        EXPECT_EQ(log.levels.size(), 1u) << c.points;
        log = {};
        car->DestroyCar();
        RunFrames(1);
    }
}

TEST_F(DriftModuleTest, TheStandardModuleEndsOnTheCarsHitEventsAndStopsListeningWhenGone) {
    for (bool standard : {true, false}) {
        auto drift = Drift(standard);
        drift->driftingTimer = 1.0f;
        Slide(*drift, 0.75f, 2);
        car->OnCarCrash.Invoke();
        EXPECT_EQ(drift->IsDriftEnded, standard) << "standard " << standard;
        // The module goes before the car, so that the car's events can still be inspected for
        // leftover listeners.
        drift.reset();
        EXPECT_TRUE(car->OnCarCrash.IsEmpty() && car->OnCarRecovering.IsEmpty() && car->OnCollidedBarrier.IsEmpty());
        log = {};
        car->DestroyCar();
        RunFrames(1);
    }
}

TEST_F(DriftModuleTest, InitializeTakesTheExperienceFactorFromTheSettingsAndTheTrack) {
    cars_test::EditTrack().xpPercent = 2.0f;
    for (bool standard : {true, false}) {
        auto drift = Drift(standard);
        // The track's 2 times 0.005 gives 0.01. The track is edited before Drift because
        // Initialize reads the value.
        EXPECT_FLOAT_EQ(drift->xpMultiplier, 0.005f * 2.0f);
        EXPECT_FLOAT_EQ(drift->pointMultiplier, standard ? 6.0f : 3.85f);
        EXPECT_EQ(drift->CurrentState, DriftModule::State::End);
        car->DestroyCar();
        RunFrames(1);
    }
}

TEST_F(DriftModuleTest, TheLabelsShowTheDriftsPointsAndTheTotalOnlyWhenTheyChange) {
    auto drift = Drift(true);
    cars_test::RecordingLabel points;
    cars_test::RecordingLabel total;
    drift->ToString(points);
    drift->TotalPoints = 30;
    drift->ToTotalString(total);
    drift->Points = 12;
    drift->ToString(points);
    drift->ToString(points);
    drift->ToTotalString(total);
    drift->ToTotalString(total);
    // The first call, with 0 points, writes nothing, and the repeated 12 is not written again. The
    // total label adds the running drift to the booked points: 30 + 0, then 30 + 12 = 42.
    EXPECT_EQ(points.shown, std::vector<std::string>{"text 12"});
    EXPECT_EQ(total.shown, (std::vector<std::string>{"text 30", "text 42"}));
}

} // namespace
