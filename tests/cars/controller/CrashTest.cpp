/*
 * Checks the crash sequence: slow motion, paused sound, the camera change and the car's return to
 * the line, along with the cases where it must not start or must end early. Tests start it with
 * Crash() and drive it by frames counted in real time, since game time runs at 6 % meanwhile. Time
 * scale and fixed step are global, so a crash left running would reach into later cases; the tests
 * check that both are normal again once the crash, the race or the car is gone.
 */
#include "cars/controller/CollisionFixture.h"
#include "cars/controller/CrashSlowMotion.h"
#include "data/PlayerDB.h"
#include "engine/math/MathAssertions.h"
#include "engine/time/Time.h"

#include <functional>
#include <vector>

using engine::Time;
using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::CrashSlowMotion;
using Module::Cars::RaceState;

namespace {

class CrashTest : public cars_test::RacingCarTest {
protected:
    void TearDown() override {
        // The event is static, and a test's listener holds a reference to its local vector. Left
        // in place, it would write to a vector that no longer exists.
        PlayerDB::OnCamAngleChanged.Clear();
        RacingCarTest::TearDown();
    }

    // The fixed step shrinks with the time scale, 0.02 * 0.06 = 0.0012 s, so physics takes about
    // as many steps per real second as at full speed. The comparison is exact, hence the same
    // single-precision product.
    static bool SlowMotion() {
        return Time::TimeScale() == CrashSlowMotion::TimeScale && Time::FixedDeltaTime() == 0.02f * 0.06f;
    }
    static bool NormalTime() { return Time::TimeScale() == 1.0f && Time::FixedDeltaTime() == 0.02f; }

    // Frames of the given real time.
    static void RunRealTime(float seconds) { RunFrames(static_cast<int>(seconds / FrameTime() + 0.5f)); }
};

TEST_F(CrashTest, ACrashSlowsTheGameForOneAndAHalfSecondsOfRealTimeThenPutsTheCarBack) {
    CarController& car = RacingCar(true);
    int crashes = 0;
    car.OnCarCrash.Add(&crashes, [&crashes] { ++crashes; });
    // A pending recovery and some wrong-way time are planted here, to show that Crash() clears
    // both.
    Probe(car).shouldRecover() = true;
    Probe(car).wrongWayCheckTimer() = 1.0f;
    car.Rigid->SetVelocity({0, 0, 30});

    // Forget() lets the crash run on by itself. Its opening steps are done when the call returns,
    // so the checks below need no frame.
    car.Crash().Forget();

    EXPECT_EQ(crashes, 1);
    EXPECT_TRUE(car.IsCrashing());
    EXPECT_FALSE(Probe(car).shouldRecover() || Probe(car).wrongWayCheckTimer() != 0.0f);
    EXPECT_TRUE(sound->paused);
    EXPECT_TRUE(SlowMotion());
    EXPECT_FLOAT_EQ(Probe(car).fixedDeltaTime(), 0.0012f);
    const double gameTime = Time::GameTime();
    RunRealTime(1.4f);
    EXPECT_TRUE(SlowMotion());
    EXPECT_TRUE(car.IsCrashing());
    // The game itself moved on at 6 % of the real time.
    EXPECT_NEAR(Time::GameTime() - gameTime, 1.4 * 0.06, 1e-3);

    // 1.4 s and 0.12 s make 1.52 s, just past the 1.5 s at which the slow motion ends.
    RunRealTime(0.12f);
    EXPECT_TRUE(NormalTime());
    EXPECT_FLOAT_EQ(Probe(car).fixedDeltaTime(), 0.02f);
    EXPECT_TRUE(car.IsRecovering());
    // The car is set down 0.4 above the respawn point, at (0, 5.4, 30).
    EXPECT_TRUE(Near(car.GetTransform().Position(), tracker->respawnPosition + Vector3(0, 0.4f, 0)));
    RunFrames(4);
    EXPECT_FALSE(car.IsCrashing() || car.IsRecovering());
    EXPECT_FALSE(sound->paused);
}

TEST_F(CrashTest, OnlyARacingCarOutsideDriftZonesThatIsNotAlreadyBeingResetCrashes) {
    struct Case {
        const char* name;
        RaceState state;
        bool recovering;
        bool crashing;
    };
    // A contact is still handled out of a drift zone, but a crash does not start there. The last
    // two rows keep a second reset from starting on top of a running one.
    const Case cases[] = {
        {"out of a drift zone", RaceState::OutOfDriftZone, false, false},
        {"finished", RaceState::Finished, false, false},
        {"recovering", RaceState::Started, true, false},
        {"crashing", RaceState::Started, false, true},
    };
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        car.SetState(c.state);
        car.SetIsRecovering(c.recovering);
        car.SetIsCrashing(c.crashing);
        int crashes = 0;
        car.OnCarCrash.Add(&crashes, [&crashes] { ++crashes; });

        car.Crash().Forget();

        EXPECT_EQ(crashes, 0) << c.name;
        EXPECT_TRUE(NormalTime()) << c.name;
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(CrashTest, TheFirstPersonCameraStepsOutForTheCrashAndBackAfterIt) {
    PlayerDB::Settings().camAngle = CameraAngle::FPS;
    std::vector<int> angles;
    PlayerDB::OnCamAngleChanged.Add(&angles, [&angles](int angle) { angles.push_back(angle); });
    CarController& car = RacingCar(true);

    car.Crash().Forget();
    EXPECT_EQ(angles, std::vector<int>{0});
    RunRealTime(1.6f);
    EXPECT_EQ(angles, (std::vector<int>{0, 2}));
}

// The game never stays in slow motion: the crash ends it even when the race has moved on, and so do the end of
// the race, leaving it and the car's destruction, at once.
TEST_F(CrashTest, SlowMotionEndsWithTheCrashTheRaceOrTheCar) {
    struct Case {
        const char* name;
        std::function<void(CarController&)> interrupt;
        bool atOnce;
    };
    const std::vector<Case> cases = {
        {"drift zone", [](CarController& car) { car.SetState(RaceState::OutOfDriftZone); }, false},
        {"finish", [](CarController& car) { car.SetState(RaceState::Finished); }, true},
        {"race left", [](CarController& car) { car.Clear(); }, true},
        {"car destroyed",
         [](CarController& car) {
             car.DestroyCar();
             RunFrames(1);
         },
         true},
    };
    for (const Case& c : cases) {
        CarController& car = RacingCar(true);
        // Tests as empty once the car is destroyed, which keeps the checks at the end of the loop
        // off a dead car.
        const engine::Ref<CarController> alive = &car;
        car.Crash().Forget();
        RunRealTime(0.5f);
        ASSERT_TRUE(SlowMotion()) << c.name;

        c.interrupt(car);

        EXPECT_EQ(NormalTime(), c.atOnce) << c.name;
        // 0.5 s and 1.1 s make 1.6 s, past the full length of the slow motion. The drift zone row
        // needs this wait, as leaving the zone does not cut the crash short.
        RunRealTime(1.1f);
        EXPECT_TRUE(NormalTime()) << c.name;
        RunFrames(4);
        if (alive) {
            // Whether or not the car was put back, it no longer crashes.
            EXPECT_FALSE(alive->IsCrashing()) << c.name;
            alive->DestroyCar();
        }
        RunFrames(1);
    }
}

TEST_F(CrashTest, EndingSlowMotionThatNeverBeganKeepsTheGamesOwnTimeSettings) {
    Time::SetTimeScale(0.5f);
    {
        CrashSlowMotion slowMotion;
        // Nothing was begun, so this must not reset the scale of 0.5 to 1.
        slowMotion.End();
        EXPECT_EQ(Time::TimeScale(), 0.5f);
        slowMotion.Begin();
        EXPECT_TRUE(slowMotion.Running() && SlowMotion());
    }
    // Leaving the block destroyed slowMotion while it was running, and that ended it. Time returns
    // to scale 1 and step 0.02, not to the 0.5 set before Begin().
    EXPECT_TRUE(NormalTime());
}

} // namespace
