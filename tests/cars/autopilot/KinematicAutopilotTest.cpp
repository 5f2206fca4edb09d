/*
 * Drives the tracker and the assists in a closed loop with a simple bicycle model, so path
 * following is tested apart from wheel physics. Start places the car and initialises the modules,
 * and Step turns their pedal and steering outputs into a new pose for the next step to work from.
 * The tests call Step inside the predicate given to DriveUntil, so each model step comes before an
 * engine frame and its road check.
 */
#include "cars/autopilot/AutopilotTest.h"
#include "cars/modules/Assists.h"
#include "cars/modules/Inputs.h"
#include "engine/math/MathFunctions.h"
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

using engine::Quaternion;
using engine::Vector3;
using Module::Cars::CarController;

namespace {

using cars_test::FramesPerMinute;

// The tracker and the assists alone, steering a car moved by a plain bicycle model instead of its wheels: the line,
// the look-ahead target, the bend caution and the steering make one loop that stays on the road.
class KinematicAutopilotTest : public cars_test::AutopilotTest {
protected:
    static constexpr float WheelBase = 2.6f;
    // Scales the speed for the steering curve; Step does not cap the speed at it.
    static constexpr float TopSpeed = 45.3f;

    CarController& Start(bool rallycross) {
        gameMode.rallycross = rallycross;
        const engine::Transform& grid = engine::SceneObject::Find("Spawnpoint_0")->GetTransform();
        CarController& car = SpawnCar(grid.Position(), grid.Rotation());
        car.SetIsPlayer(true);
        car.SetHasJokerPath(rallycross);
        car.driver = Module::Cars::Driver::AutoPilot;
        // Keeps physics forces from moving the body, since Step sets its pose.
        car.Rigid->SetIsKinematic(true);
        car.WP_Tracker->SetSpawnWayIndex(route->GetNearestWaypointInd(grid.Position()));
        car.WP_Tracker->Initialize(&car);
        car.assists->Initialize(&car);
        car.assists->SetEnabled(true);
        car.inputs->Initialize(&car);
        position = grid.Position();
        yaw = grid.Rotation().EulerAngles().y;
        // Progress is read after the tracker has been initialised at the spawn waypoint, so
        // Travelled counts from the grid.
        start = car.GetProgressDistance();
        return car;
    }

    // One frame: the tracker and the assists decide, the model moves the car as its pedals and wheels would.
    void Step(CarController& car) {
        const float dt = FrameTime();
        car.WP_Tracker->Update(dt);
        car.assists->Update(dt);
        // With 0.02 s frames, full throttle adds 0.12 m/s and full braking takes off 0.2 m/s; the
        // clamp at zero keeps the car from reversing.
        speed = std::max(0.0f, speed + (car.assists->AccelInput * 6.0f - car.assists->BrakeInput * 10.0f) * dt);
        const float wheel = car.assists->SteeringInput * car.inputs->steeringCurve.Evaluate(speed / TopSpeed) *
                            car.inputs->maxSteeringAngle;
        // The yaw rate is speed * tan(wheel angle) / wheelbase in radians, turned back into
        // degrees: 10 m/s with the wheels at 10 degrees gives about 38.9 degrees a second, or 0.78
        // in a 0.02 s frame.
        yaw += speed * std::tan(wheel * engine::math::Deg2Rad) / WheelBase * engine::math::Rad2Deg * dt;
        const Quaternion rotation = Quaternion::Euler(0, yaw, 0);
        position += rotation * Vector3::Forward() * (speed * dt);
        car.GetTransform().SetPositionAndRotation(position, rotation);
        car.velocity = rotation * Vector3::Forward() * speed;
        car.localForwardVelocity = speed;
    }

    float Travelled(const CarController& car) const { return car.GetProgressDistance() - start; }

    float speed = 0.0f;
    float yaw = 0.0f;
    Vector3 position;
    float start = 0.0f;
};

TEST_F(KinematicAutopilotTest, DrivesThreeLapsOnTheRoad) {
    CarController& car = Start(false);
    const auto done = [&] {
        Step(car);
        return Travelled(car) >= 3.0f * Lap();
    };
    EXPECT_TRUE(DriveUntil(car, 4 * FramesPerMinute, done)) << Travelled(car) << " m";
}

TEST_F(KinematicAutopilotTest, FollowsTheJokerBranchAndRejoins) {
    CarController& car = Start(true);
    Module::Cars::WaypointTracker& tracker = *car.WP_Tracker;
    const float branch = BranchProgress(car);
    ASSERT_TRUE(DriveUntil(car, FramesPerMinute, [&] {
        Step(car);
        return car.GetProgressDistance() >= branch - 8.0f;
    }));
    tracker.ToJokerPath();
    float furthestOnJoker = 0.0f;
    ASSERT_TRUE(DriveUntil(car, FramesPerMinute, [&] {
        Step(car);
        // The peak is kept, so a change of this value on rejoining cannot hide how far the car
        // got.
        furthestOnJoker = std::max(furthestOnJoker, tracker.jokerProgressDistance);
        return !tracker.OnJokerPath();
    }));
    EXPECT_GT(furthestOnJoker, 0.99f * joker->PathLength());
    const float rejoined = car.GetProgressDistance();
    EXPECT_TRUE(DriveUntil(car, FramesPerMinute, [&] {
        Step(car);
        return car.GetProgressDistance() > rejoined + 0.5f * Lap();
    }));
}

} // namespace
