/*
 * Checks how a car's skid turns into a handbrake factor, and how that factor in turn blends the
 * side slide and spinout effects between the road's plain and handbrake values. It also covers
 * drift segments, the slide angle and the burnout after a manual rev start. The tests write the
 * car's state directly, such as wheel skid, velocity, collision and turbo, and then call Update
 * with one frame or with no time at all. The burnout case lets game time run instead, since its
 * values are held for seconds.
 */
#include "cars/modules/SkidCalculus.h"

#include "cars/controller/CarTest.h"
#include "cars/modules/Inputs.h"
#include "cars/wheels/Wheels.h"
#include "engine/math/MathFunctions.h"
#include "foundation/input/InputManager.h"

#include <cmath>
#include <memory>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::SkidCalculus;
using Module::Core::DriftGate;
using Module::Core::DriftTriggerAction;
using Module::Core::ManualRevStatus;

namespace {

// One game frame.
float Step() {
    // Expected values are built from the same frame length that is passed to Update, so they hold
    // at whatever rate the game runs.
    return engine::GameFrame::Seconds();
}

class SkidCalculusTest : public cars_test::CarTest {
protected:
    // Whether the car is the player's also decides its handbrake: the cases below treat a player's
    // car as having a manual one and a rival's as having an automatic one.
    CarController& Car(bool player) {
        CarController& car = SpawnCar({0, 0, 0});
        car.SetIsPlayer(player);
        car.inputs->Initialize(&car);
        car.skidCalculus->Initialize(&car);
        car.skidCalculus->SetEnabled(true);
        return car;
    }

    // The easing the expected values use: it starts at from and approaches to quickly at first,
    // then slower. At x = 0.2 it has covered sin(18 degrees), about 0.31, of the way; at x = 1 it
    // has arrived.
    static float OutSine(float from, float to, float x) {
        return (to - from) * std::sin(x * engine::math::PI * 0.5f) + from;
    }
};

// The skid is measured against a limit derived from the road's 90: x 0.8 = 72 while a manual
// handbrake is held, x 1.8 = 162 once it is released, and 90 itself for an automatic one. A skid
// of 36 therefore gives a coefficient of 0.5, 0.222 or 0.4, which the factor eases towards from 0.
TEST_F(SkidCalculusTest, TheHandbrakeFactorRisesAtTwelveWhileAManualHandbrakeIsHeldAndFollowsAtTwoAfter) {
    struct Case {
        const char* name;
        bool player;
        bool held;
        float speed;
        float limit;
    };
    // The road's skid start limit is 90.
    const Case cases[] = {
        {"manual, held", true, true, 12.0f, 72.0f},
        {"manual, released", true, false, 2.0f, 162.0f},
        {"automatic", false, false, 5.0f, 90.0f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(c.player);
        car.inputs->HandbrakeActive = c.held;
        car.wheels->SkidTotal = 36.0f;

        car.skidCalculus->Update(Step());

        const SkidCalculus& skid = *car.skidCalculus;
        EXPECT_FLOAT_EQ(skid.handbrakeFactorSpeed, c.speed) << c.name;
        EXPECT_NEAR(skid.skidCoef, 36.0f / c.limit, 1e-6f) << c.name;
        // The factor's speed times the frame length is how far along the curve one update gets.
        // With a frame of 1/60 s the held case reaches x = 0.2, and so about 0.31 x 0.5 = 0.155.
        EXPECT_NEAR(skid.HandbrakeFactor, OutSine(0.0f, 36.0f / c.limit, c.speed * Step()), 1e-6f) << c.name;
        car.DestroyCar();
    }
}

// Each case starts at a factor of 0.5 with a skid of 90, enough to push the factor up under either
// manual limit, so a lower result has to come from the condition being tested.
TEST_F(SkidCalculusTest, TurboReverseAndCollisionsTakeTheHandbrakeFactorDown) {
    struct Case {
        const char* name;
        bool turbo;
        float forwardVelocity;
        bool collision;
        float expected;
    };
    // A turbo clears the factor at once. Reversing takes it down evenly by 3 a second. A collision
    // eases it towards 0 along a cubic curve at a speed of 6: with a frame of 1/60 s, x is 0.1 and
    // the factor falls from 0.5 to 0.5 - 0.5 x (1 - 0.9^3) = 0.3645.
    const Case cases[] = {
        {"turbo", true, 5.0f, false, 0.0f},
        {"reversing", false, -1.0f, false, 0.5f - 3.0f * Step()},
        {"collision", false, 5.0f, true, -0.5f * (std::pow(6.0f * Step() - 1.0f, 3.0f) + 1.0f) + 0.5f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(true);
        car.wheels->SkidTotal = 90.0f;
        car.skidCalculus->HandbrakeFactor = 0.5f;
        car.IsTurboTimeout = !c.turbo;
        car.localForwardVelocity = c.forwardVelocity;
        car.SetHasCollision(c.collision);

        car.skidCalculus->Update(Step());

        EXPECT_NEAR(car.skidCalculus->HandbrakeFactor, c.expected, 1e-5f) << c.name;
        car.DestroyCar();
    }
}

TEST_F(SkidCalculusTest, TheEffectsBlendFromTheRoadsPlainValuesToItsHandbrakeValues) {
    struct Case {
        bool player;
        float factor;
        bool collision;
        float side;
        float spinout;
    };
    // The road's defaults: plain 0.2 and 0.2, handbrake 0.45 (x 1.02) and 0.8; a manual handbrake adds 9 %.
    const float manual = 1.09f;
    // The 1.02 applies to the side slide only. Full factor gives 0.459 and 0.8 with an automatic
    // handbrake, and about 0.500 and 0.872 with a manual one; half the factor lands midway, at
    // 0.3295 and 0.5. A collision sets both effects to 0, even at full factor.
    const Case cases[] = {
        {false, 0.0f, false, 0.2f, 0.2f},
        {false, 1.0f, false, 0.45f * 1.02f, 0.8f},
        {false, 0.5f, false, 0.2f + (0.45f * 1.02f - 0.2f) * 0.5f, 0.5f},
        {true, 1.0f, false, 0.45f * manual * 1.02f, 0.8f * manual},
        {true, 1.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(c.player);
        car.skidCalculus->HandbrakeFactor = c.factor;
        car.SetHasCollision(c.collision);

        // No time passes, so the factor stays where it is set.
        car.skidCalculus->Update(0.0f);

        EXPECT_NEAR(car.skidCalculus->SideSlideEffect, c.side, 1e-5f) << c.factor << " " << c.player;
        EXPECT_NEAR(car.skidCalculus->SpinoutSlipEffect, c.spinout, 1e-5f) << c.factor << " " << c.player;
        car.DestroyCar();
    }
}

// The trigger lowers the working limit from 90 to 27 and keeps the road's own value in
// orgStartAutoSkidIntensity. The gate's 0.7 is taken as it stands, without the manual handbrake's
// 1.09 or the 1.02.
TEST_F(SkidCalculusTest, ADriftSegmentsStartCutsTheSkidLimitToThirtyPercentUntilItEnds) {
    CarController& car = Car(true);
    SkidCalculus& skid = *car.skidCalculus;

    skid.DriftTrigger(DriftGate{DriftTriggerAction::Start, 0.7f, 1.0f});
    EXPECT_FLOAT_EQ(skid.startAutoSkidIntensity, 90.0f * 0.3f);
    EXPECT_FLOAT_EQ(skid.orgStartAutoSkidIntensity, 90.0f);
    EXPECT_FLOAT_EQ(skid.handbrakeSideSlideEffect, 0.7f);

    // Inside the zone the frame update keeps the trigger's values.
    car.inDriftZone = true;
    skid.Update(Step());
    EXPECT_FLOAT_EQ(skid.startAutoSkidIntensity, 27.0f);
    EXPECT_FLOAT_EQ(skid.handbrakeSideSlideEffect, 0.7f);

    for (DriftTriggerAction action : {DriftTriggerAction::End, DriftTriggerAction::Finish}) {
        skid.DriftTrigger(DriftGate{action, 0.6f, 1.0f});
        EXPECT_FLOAT_EQ(skid.startAutoSkidIntensity, 90.0f);
    }
    // Outside the zone the next Update takes the side slide from the road again, 0.45 x 1.09 x
    // 1.02 or about 0.5, and not from the 0.6 that the last gate carried.
    car.inDriftZone = false;
    skid.Update(Step());
    EXPECT_NEAR(skid.handbrakeSideSlideEffect, 0.45f * 1.09f * 1.02f, 1e-6f);
}

// The result is the signed angle between heading and movement divided by the given limit and
// clamped to -1 and 1: 10 / 25 = 0.4, while 40 degrees still counts as 1.
TEST_F(SkidCalculusTest, SlideAmountIsTheSlideAngleAgainstTwentyFiveDegrees) {
    struct Case {
        float slideDegrees;
        float expected;
    };
    const Case cases[] = {{0, 0}, {10, 0.4f}, {-12.5f, -0.5f}, {25, 1}, {40, 1}, {-60, -1}};
    CarController& car = Car(false);
    // Wheels on the ground and a forward speed are needed first; without them the slide reads as 0
    // whatever the velocity is.
    car.wheels->SetGroundedWheels(4);
    car.localForwardVelocity = 10.0f;
    for (const Case& c : cases) {
        const float radians = c.slideDegrees * engine::math::Deg2Rad;
        // Heading along +z, moving off to the right for a positive angle.
        car.velocity = Vector3(std::sin(radians), 0, std::cos(radians)) * 10.0f;
        EXPECT_NEAR(car.skidCalculus->GetSlideIntensity(25.0f), c.expected, 1e-4f) << c.slideDegrees;
    }
}

// The velocity points 45 degrees off the heading, which would count as a full slide. Each row
// takes away one requirement: forward speed (none, or rolling backwards) or enough wheels on the
// ground.
TEST_F(SkidCalculusTest, NoSlideStandingStillOrWithFewerThanTwoWheelsDown) {
    struct Case {
        int grounded;
        float forwardVelocity;
    };
    CarController& car = Car(false);
    car.velocity = Vector3(5, 0, 5);
    for (const Case& c : {Case{4, 0.0f}, Case{1, 10.0f}, Case{0, 10.0f}, Case{4, -3.0f}}) {
        car.wheels->SetGroundedWheels(c.grounded);
        car.localForwardVelocity = c.forwardVelocity;
        car.skidCalculus->Update(Step());
        EXPECT_FLOAT_EQ(car.skidCalculus->SlideAmount, 0.0f) << c.grounded << " " << c.forwardVelocity;
    }
}

// Too high a rev start gives the player a stronger burnout of 0.6 and 0.55, a rival starts with a
// weak 0.1, and both end at the ordinary 0.25. The values are checked after 2 s, when they must be
// unchanged, and after 3.2 s, when they must have settled.
TEST_F(SkidCalculusTest, TheManualRevStartSetsTheBurnoutAndASharpStartSettlesAfterThreeSeconds) {
    struct Case {
        bool player;
        ManualRevStatus status;
        float slipTime;
        float slipEffect;
        float later;
    };
    const Case cases[] = {
        {true, ManualRevStatus::Success, 0.25f, 0.25f, 0.25f},
        {true, ManualRevStatus::LowRPM, 0.25f, 0.25f, 0.25f},
        {true, ManualRevStatus::HighRPM, 0.6f, 0.55f, 0.25f},
        {false, ManualRevStatus::Success, 0.1f, 0.1f, 0.25f},
    };
    for (const Case& c : cases) {
        CarController& car = Car(c.player);
        SkidCalculus& skid = *car.skidCalculus;
        skid.SetManualRevStatus(c.status);
        EXPECT_FLOAT_EQ(skid.burnoutSlipTime, c.slipTime);
        EXPECT_FLOAT_EQ(skid.burnoutSlipEffect, c.slipEffect);

        RunSeconds(2.0f);
        EXPECT_NEAR(skid.burnoutSlipTime, c.slipTime, 1e-5f) << "held for 2 s";
        RunSeconds(1.2f);
        EXPECT_NEAR(skid.burnoutSlipTime, c.later, 1e-5f);
        EXPECT_NEAR(skid.burnoutSlipEffect, c.later, 1e-5f);

        // The getter reports no slip while the visuals are not being manipulated, but the stored
        // value survives and is returned again once they are.
        car.visualsManipulating = false;
        EXPECT_FLOAT_EQ(skid.BurnoutSlipEffect(), 0.0f);
        car.visualsManipulating = true;
        EXPECT_FLOAT_EQ(skid.BurnoutSlipEffect(), skid.burnoutSlipEffect);
        car.DestroyCar();
    }
}

} // namespace
