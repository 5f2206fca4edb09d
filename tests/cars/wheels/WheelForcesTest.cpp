/*
 * Checks the wheels at several levels: the tyre force as a plain calculation, wheels with no
 * ground under them, the surface the wheel set picks from its wheels' tags, and the spring rates
 * that follow from the surface. Some tests write wheel members and call TyreForce or UpdateFrame
 * directly; others let the simulation run and read the result. The tags of the wheels decide the
 * tag of the set, and that decides the car's road settings.
 */
#include "cars/wheels/Wheel.h"

#include "cars/presentation/CarVisualsSeam.h"
#include "cars/race/TrackView.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "support/LogCapture.h"
#include "tools/drive/TestRoadTest.h"

#include <algorithm>
#include <memory>
#include <vector>

using engine::Vector3;
using Module::Cars::Wheel;

namespace {

class WheelForcesTest : public cars_test::TestRoadTest {};

TEST_F(WheelForcesTest, BrakingNeverTakesMoreThanRollingFrictionLeavesOfTheStoppingForce) {
    Module::Cars::CarController& car = Drive();
    Wheel& wheel = *car.wheels->fl;
    struct Case {
        const char* name;
        Vector3 velocity;
        float rolling;
        float brakeTorque;
        Vector3 normal;
        Vector3 expected;
    };
    // 0.62 x 1200 kg = 744 N per m/s of contact velocity; the brake force is the torque over the 0.35 m radius.
    const std::vector<Case> cases = {
        {"all rolling friction, brakes add nothing", {0, 0, 10}, 1, 1e6f, Vector3::Up(), {0, 0, -7440}},
        {"no rolling friction, no brakes", {0, 0, 10}, 0, 0, Vector3::Up(), {0, 0, 0}},
        {"no rolling friction, brakes up to the stopping force", {0, 0, 10}, 0, 1e6f, Vector3::Up(), {0, 0, -7440}},
        {"a quarter rolling, a light brake", {0, 0, 10}, 0.25f, 700, Vector3::Up(), {0, 0, -3860}},
        {"a quarter rolling, brakes bounded by the rest", {0, 0, 10}, 0.25f, 1e6f, Vector3::Up(), {0, 0, -7440}},
        {"backwards, the brake pushes forward", {0, 0, -2}, 0, 1e6f, Vector3::Up(), {0, 0, 1488}},
        {"sideways grip", {5, 0, 0}, 0, 0, Vector3::Up(), {-3720, 0, 0}},
        {"a 60 degree slope halves the grip", {5, 0, 0}, 0, 0, {0.8660254f, 0.5f, 0}, {-1860, 0, 0}},
    };
    for (const Case& c : cases) {
        wheel._rollingFriction = c.rolling;
        wheel.brakeTorque = c.brakeTorque;
        // The expected forces are written in world axes, so the table holds for a wheel that
        // points along +z.
        const Wheel::Axes axes = Wheel::Axes::Of(wheel.GetTransform().Rotation());
        EXPECT_TRUE(Near(wheel.TyreForce(c.velocity, c.normal, 1200.0f, axes), c.expected, 0.5f)) << c.name;
    }
}

TEST_F(WheelForcesTest, AWheelWhoseRayMissesAppliesNoForceAndHangsAtFullTravel) {
    Module::Cars::CarController& car = Drive("", "Spawn");
    // Drawn, so that the wheel meshes are placed every frame.
    engine::SceneObject::Create("camera").AddComponent<engine::Camera>();
    car.GetTransform().SetPosition({0, 30, 0});
    car.Rigid->SetUseGravity(false);
    car.Rigid->SetVelocity(Vector3::Zero());
    car.SetActiveFlag(false);
    // Gravity is off and the car is at rest, so a force from a wheel would show in the velocities
    // checked at the end, even with this torque applied.
    car.wheels->ApplyTorque(5000.0f);
    Run(0.5f);
    for (Wheel* wheel : {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()}) {
        EXPECT_FALSE(wheel->isGrounded);
        EXPECT_EQ(wheel->compressionDistance, 0.0f);
        EXPECT_EQ(wheel->roadTag, RoadTag::Air);
        ASSERT_TRUE(wheel->visual);
        // With no ground to hold it, the mesh hangs the whole 0.2 along downwards from its
        // original place.
        EXPECT_TRUE(Near(wheel->visual->LocalPosition(), wheel->visualOrgPos + wheel->downwards * 0.2f, 0.01f));
    }
    EXPECT_TRUE(Near(car.Rigid->Velocity(), Vector3::Zero(), 1e-4f));
    EXPECT_TRUE(Near(car.Rigid->AngularVelocity(), Vector3::Zero(), 1e-4f));
}

TEST_F(WheelForcesTest, TheSurfaceIsTheVoteOfTheWheelsGroundTags) {
    Module::Cars::CarController& car = Drive();
    Run(1.0f);
    Module::Cars::Wheels& wheels = *car.wheels;
    struct Case {
        RoadTag fl, fr, rl, rr;
        RoadTag expected;
    };
    // The vote is not a plain majority. Two Offroad wheels win over two Road wheels, and a single
    // Bump wins over two Offroad, but two Air or two Road2 wheels win over a Bump. Four different
    // tags give Road, even though no wheel in that row reports it.
    const std::vector<Case> cases = {
        {RoadTag::Offroad, RoadTag::Road, RoadTag::Offroad, RoadTag::Road, RoadTag::Offroad},
        {RoadTag::Road, RoadTag::Bump, RoadTag::Offroad, RoadTag::Offroad, RoadTag::Bump},
        {RoadTag::RoadSide, RoadTag::Air, RoadTag::Bump, RoadTag::Air, RoadTag::Air},
        {RoadTag::Road2, RoadTag::Road2, RoadTag::Bump, RoadTag::Offroad, RoadTag::Road2},
        {RoadTag::Road2, RoadTag::Bump, RoadTag::RoadSide, RoadTag::Offroad, RoadTag::Road},
        {RoadTag::Air, RoadTag::Air, RoadTag::Air, RoadTag::Air, RoadTag::Air},
    };
    for (const Case& c : cases) {
        wheels.fl->roadTag = c.fl;
        wheels.fr->roadTag = c.fr;
        wheels.rl->roadTag = c.rl;
        wheels.rr->roadTag = c.rr;
        // Called directly, so that no physics step comes between and writes the tags anew.
        wheels.UpdateFrame();
        EXPECT_EQ(wheels.roadTag, c.expected)
            << static_cast<int>(c.fl) << static_cast<int>(c.fr) << static_cast<int>(c.rl) << static_cast<int>(c.rr);
        EXPECT_EQ(car.CurrentRoadSettings(), Module::Cars::TrackView::Current()->GetRoadSurface(c.expected));
    }
}

TEST_F(WheelForcesTest, InTheAirTheRollingFrictionFadesToNothing) {
    Module::Cars::CarController& car = Drive("", "SpawnOffroad");
    Run(1.0f);
    ASSERT_EQ(car.GetRoad(), RoadTag::Offroad);
    EXPECT_GT(car.wheels->rollingFriction, 0.01f);
    // High enough that the car is still falling after 1.5 s, in which it drops about 11 m under
    // normal gravity.
    car.GetTransform().SetPosition({60, 200, 0});
    Run(1.5f);
    EXPECT_EQ(car.GetRoad(), RoadTag::Air);
    EXPECT_LT(car.wheels->rollingFriction, 1e-4f);
    EXPECT_EQ(car.wheels->fl->_rollingFriction, car.wheels->rollingFriction);
}

// The visuals as the wheel set tells them to raise the shadows.
class ShadowVisuals : public Module::Cars::CarVisualsSeam {
public:
    bool high = false;
    void SetShadowsOffset(bool value) override { high = value; }
};

TEST_F(WheelForcesTest, HardGroundStiffensEverySpringAFrameAfterTheSurfaceChanges) {
    struct Case {
        const char* spawn;
        RoadTag tag;
        float stiffness;
        float damper;
        bool shadowsHigh;
    };
    const std::vector<Case> cases = {
        {"SpawnOffroad", RoadTag::Offroad, 150000.0f, 6000.0f, true},
        {"SpawnBump", RoadTag::Bump, 80000.0f, 6000.0f, true},
        {"SpawnRoadSide", RoadTag::RoadSide, 70000.0f, 4300.0f, false},
        {"Spawn", RoadTag::Road, 70000.0f, 4300.0f, false},
    };
    for (const Case& c : cases) {
        Module::Cars::CarController& car = Drive("", c.spawn);
        auto spy = std::make_unique<ShadowVisuals>();
        // The reference is taken before the pointer moves into the car. The car owns the spy from
        // then on, so it has to be read before DestroyCar.
        const ShadowVisuals& visuals = *spy;
        car.visuals = std::move(spy);
        // Falling onto the ground: the first frame on the new surface keeps the spring rate of the old one.
        int frames = 0;
        // The limit of 100 frames turns a car that misses its surface into a failed assertion
        // instead of an endless loop.
        while (car.GetRoad() != c.tag && frames++ < 100) {
            RunFrames(1);
        }
        ASSERT_EQ(car.GetRoad(), c.tag) << c.spawn;
        // Checked in the very frame the tag arrives: on Offroad this is still 70000, and one frame
        // later the wheels have 150000.
        EXPECT_EQ(car.wheels->stiffness, 70000.0f) << c.spawn;
        RunFrames(1);
        for (const Wheel* wheel :
             {car.wheels->fl.Get(), car.wheels->fr.Get(), car.wheels->rl.Get(), car.wheels->rr.Get()}) {
            EXPECT_EQ(wheel->stiffness, c.stiffness) << c.spawn;
            EXPECT_EQ(wheel->damper, c.damper) << c.spawn;
        }
        EXPECT_EQ(visuals.high, c.shadowsHigh) << c.spawn;
        Run(2.0f);
        EXPECT_EQ(car.wheels->GroundedWheels(), 4) << c.spawn << " rests on its wheels";
        car.DestroyCar();
        RunFrames(1);
    }
}

TEST_F(WheelForcesTest, AMissingWheelIsReportedOnceAndTheOthersStillStep) {
    Module::Cars::CarController& car = Drive();
    Module::Cars::Wheels& wheels = *car.wheels;
    wheels.rr = nullptr;
    testing_support::LogCapture log;
    Run(1.0f);
    // The wheels are stepped many times in this second, so a count of 1 shows that the message is
    // not repeated with each step.
    EXPECT_EQ(std::count_if(log.Entries().begin(), log.Entries().end(),
                            [](const auto& entry) { return entry.message.find("RR YOK") != std::string::npos; }),
              1);
    EXPECT_TRUE(wheels.fl->isGrounded && wheels.fr->isGrounded && wheels.rl->isGrounded);
    wheels.fr = nullptr;
    Run(0.2f);
    EXPECT_TRUE(log.Contains("FL YOK"));
}

} // namespace
