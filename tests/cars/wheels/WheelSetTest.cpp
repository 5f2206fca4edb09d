/*
 * Drives a car on a test road and checks the four wheels as a set: reset, rear locking, damper
 * choice, display radius and travel, rolling spin, skid, replay and menu behaviour. The fixture's
 * Car() gives a car that has already run for a second, and WheelsOf() lists its wheels so that one
 * loop can set or check them. Tests either call the set directly and read the result at once, or
 * change the body's velocity and advance steps and frames first. What is read after a call with no
 * step between comes from that call alone.
 */
#include "cars/wheels/Wheels.h"

#include "cars/wheels/Wheel.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "tools/drive/TestRoadTest.h"

#include <cmath>
#include <vector>

using engine::Vector3;
using Module::Cars::CarController;
using Module::Cars::Wheel;

namespace {

class WheelSetTest : public cars_test::TestRoadTest {
protected:
    // The extra second lets the simulation run before a test takes over, so the wheels already
    // have contact and state of their own.
    CarController& Car() {
        CarController& car = Drive();
        Run(1.0f);
        return car;
    }

    // The order is front left, front right, rear left, rear right. The pointers are borrowed from
    // the car and hold only while it lives.
    static std::vector<Wheel*> WheelsOf(const CarController& car) {
        return {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()};
    }
};

TEST_F(WheelSetTest, ResetPutsTheGripBackAndClearsTheDrivingState) {
    CarController& car = Car();
    car.SetActiveFlag(false);
    for (Wheel* wheel : WheelsOf(car)) {
        // The underscored grips are the working values and the plain ones the reference. Only the
        // working ones are spoilt, so Reset has to copy from the reference to make them equal
        // again.
        wheel->_forwardGrip = wheel->_sidewaysGrip = wheel->_rollingFriction = 0.1f;
        wheel->motorTorque = wheel->brakeTorque = wheel->steerAngle = wheel->burnoutFactor = 9.0f;
        wheel->locked = true;
        wheel->lastSkid = 7;
    }
    car.wheels->Reset();
    for (const Wheel* wheel : WheelsOf(car)) {
        EXPECT_EQ(wheel->_forwardGrip, wheel->forwardGrip);
        EXPECT_EQ(wheel->_sidewaysGrip, wheel->sidewaysGrip);
        EXPECT_EQ(wheel->_rollingFriction, wheel->rollingFriction);
        // One sum stands for four fields. Each was set to 9, so a single field left alone would
        // make it 9 instead of 0.
        EXPECT_EQ(wheel->motorTorque + wheel->brakeTorque + wheel->steerAngle + wheel->burnoutFactor, 0.0f);
        EXPECT_EQ(wheel->compressionDistance, 0.0f);
        EXPECT_FALSE(wheel->locked || wheel->isGrounded);
        EXPECT_EQ(wheel->lastSkid, -1);
    }
}

TEST_F(WheelSetTest, OnlyGroundedRearWheelsLockAndStifferSpringsGetTheStiffDamper) {
    CarController& car = Car();
    car.wheels->LockWheels(true);
    EXPECT_FALSE(car.wheels->fl->locked || car.wheels->fr->locked);
    EXPECT_TRUE(car.wheels->rl->locked && car.wheels->rr->locked);
    // No step runs between this and the next lock, so the wheel still counts as airborne. It was
    // locked before, so the second call must also release it.
    car.wheels->rl->isGrounded = false;
    car.wheels->LockWheels(true);
    EXPECT_FALSE(car.wheels->rl->locked);

    Wheel& wheel = *car.wheels->fl;
    struct Case {
        float stiffness;
        float damper;
    };
    // 150000 selects the damper of 6000, while 70000 and 50000 both fall to 4300.
    for (const Case& c : {Case{150000, 6000}, Case{70000, 4300}, Case{50000, 4300}}) {
        wheel.ChangeStiffness(c.stiffness);
        EXPECT_EQ(wheel.stiffness, c.stiffness);
        EXPECT_EQ(wheel.damper, c.damper) << c.stiffness;
    }
}

TEST_F(WheelSetTest, DisplayRadiusAndTravelLeaveTheSpinCircumferenceAsItWoke) {
    CarController& car = Car();
    Wheel& wheel = *car.wheels->rl;
    // 0.35 * 2π is about 2.2. The value is kept so that the later radius change can be shown not
    // to alter it.
    const float circumference = wheel.wheelCircumference;
    EXPECT_FLOAT_EQ(circumference, 0.35f * 6.2831855f);
    car.wheels->ChangeRadius(false);
    car.wheels->ChangeSuspension(false);
    EXPECT_EQ(wheel.radius, wheel.garageRadius);
    EXPECT_EQ(wheel.suspensionDistance, wheel.minSuspension);
    EXPECT_EQ(wheel.wheelCircumference, circumference);
    car.wheels->ChangeRadius(true);
    car.wheels->ChangeSuspension(true);
    EXPECT_EQ(wheel.radius, 0.35f);
    EXPECT_EQ(wheel.suspensionDistance, 0.2f);
}

TEST_F(WheelSetTest, RollingWheelsSpinWithTheCarAndSlidingOnesSkid) {
    CarController& car = Drive("0 1 0 0\n4 0 0 0\n");
    Run(5.0f);
    const float speed = car.Rigid->Velocity().Magnitude();
    ASSERT_GT(speed, 10.0f);
    for (const Wheel* wheel : WheelsOf(car)) {
        // Distance per minute over circumference: at speed 10 and 2.2 around, 600 / 2.2 is about
        // 273 RPM. Two percent of slip is allowed.
        EXPECT_NEAR(wheel->RPM, speed * 60.0f / wheel->wheelCircumference, 0.02f * wheel->RPM);
        EXPECT_LT(wheel->skidTotal, 1.0f) << "rolling, not skidding";
    }
    // Thrown sideways the tyres slide: each skids by its sideways speed, and the set sums them.
    car.Rigid->SetVelocity(car.Rigid->Velocity() + car.GetTransform().Right() * 8.0f);
    // A single step is enough for the slide to register, and leaves the tyres little time to scrub
    // off the sideways speed.
    RunSteps(1);
    float total = 0.0f;
    for (const Wheel* wheel : WheelsOf(car)) {
        EXPECT_GT(wheel->skidTotal, 4.0f);
        total += wheel->skidTotal;
    }
    RunFrames(1);
    EXPECT_GT(car.wheels->SkidTotal, 10.0f);
    EXPECT_GT(car.wheels->GetSkidIntensity(20.0f), 0.5f);
    // Four wheels above 4 each give more than 16.
    EXPECT_GT(total, 16.0f);
    Run(0.3f);
    EXPECT_GT(car.wheels->SkidFactor(), 0.0f);
    EXPECT_LE(car.wheels->SkidFactor(), 1.0f);
}

TEST_F(WheelSetTest, AReplayStepTakesTheRecordedSkidSteeringAndSpin) {
    CarController& car = Car();
    car.SetActiveFlag(false);
    Module::Cars::Snapshot snapshot;
    snapshot.skidTotal = 33.0f;
    snapshot.steerAngle = 12.0f;
    snapshot.RPM = 900.0f;
    car.wheels->ReplayFixedUpdate(snapshot);
    EXPECT_EQ(car.wheels->SkidTotal, 33.0f);
    // The recorded angle goes to the front pair only; the rear pair stays straight.
    EXPECT_EQ(car.wheels->fl->steerAngle, 12.0f);
    EXPECT_EQ(car.wheels->fr->steerAngle, 12.0f);
    EXPECT_EQ(car.wheels->rl->steerAngle, 0.0f);
    for (const Wheel* wheel : WheelsOf(car)) {
        EXPECT_EQ(wheel->RPM, 900.0f) << "the replay keeps the recorded spin";
        EXPECT_TRUE(wheel->isGrounded);
        EXPECT_GT(wheel->compressionDistance, 0.0f);
    }
}

TEST_F(WheelSetTest, AMenuCarsWheelsOnlyHoldItUp) {
    CarController& car = Car();
    car.SetActiveFlag(false);
    car.isMenuCar = true;
    car.Rigid->SetVelocity({0, 0, 6});
    for (Wheel* wheel : WheelsOf(car)) {
        // Marker values: at speed 6 a wheel 2.2 around would turn at about 164 RPM, so 123 lasts
        // only if nothing recomputes the spin.
        wheel->RPM = 123.0f;
        wheel->skidTotal = 4.0f;
    }
    RunFrames(2);
    for (const Wheel* wheel : WheelsOf(car)) {
        EXPECT_EQ(wheel->RPM, 123.0f);
        EXPECT_EQ(wheel->skidTotal, 4.0f);
        EXPECT_TRUE(wheel->isGrounded);
    }
    EXPECT_EQ(car.wheels->GroundedWheels(), 4);
    // No tyre grip: it rolls on, slowed only by the body's drag.
    EXPECT_GT(car.Rigid->Velocity().z, 5.9f);
}

} // namespace
