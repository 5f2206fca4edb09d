/*
 * Tests how rigid bodies move and answer queries, by setting up small scenes, running fixed steps
 * and comparing with values worked out by hand. They cover gravity, forces, drag, mass properties,
 * kinematic motion, sleeping, fast bodies, sweeps and the coupling between body, colliders and
 * transform. Changes made to a body or its transform between steps are either visible at once or
 * taken up by the next step, and many tests check which. The last test compares a changed body's
 * inertia with that of a body built afresh.
 */
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstring>

namespace physics_test {
namespace {

using engine::ForceUnit;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::RaycastHit;

// The drag cases below imply a step of 0.02 s, since drag 5 takes 10 m/s to 9. The worked numbers
// in this file's comments use that value.
constexpr float Step = engine::Time::DefaultFixedDeltaTime;

TEST_F(PhysicsTest, ABodyFallsUnderGravityAndRestsOnABox) {
    Ground();
    RigidBody& box = DynamicBox("crate", {0, 3, 0});
    // Ten steps are 0.2 s, enough for a fall speed of nearly 2 m/s and too short to reach the
    // ground.
    Steps(10);
    EXPECT_LT(box.GetTransform().Position().y, 3.0f);
    EXPECT_LT(box.Velocity().y, -1.0f);
    Steps(150);
    // Resting with its bottom face on the ground's top face.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.Velocity().Magnitude(), 0.0f, 0.05f);
    EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 1e-3f);
}

TEST_F(PhysicsTest, OneStepOfFallIsOneFixedStepOfGravity) {
    RigidBody& box = DynamicBox("crate", {0, 10, 0});
    box.SetAngularDrag(0);
    Steps(1);
    EXPECT_FLOAT_EQ(box.Velocity().y, -9.81f * Step);
    // The velocity is updated first and the position then moves by the new velocity, so the first
    // step already falls 9.81 * 0.02 * 0.02, about 0.004 m. Moving by the old velocity would leave
    // the crate at 10.
    EXPECT_FLOAT_EQ(box.GetTransform().Position().y, 10.0f - 9.81f * Step * Step);
    EXPECT_EQ(engine::FrameLoop::FixedStepsLastFrame(), 1);
}

TEST_F(PhysicsTest, GravityIsTheWorldsAndABodyMayOptOut) {
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));
    RigidBody& floating = DynamicBox("balloon", {0, 5, 0});
    floating.SetUseGravity(false);
    RigidBody& sideways = DynamicBox("crate", {5, 5, 0});
    Physics::SetGravity({2, 0, 0});
    Steps(10);
    // Exactly zero, with no tolerance: a body that opts out gets no gravity at all, also after the
    // world's gravity changes.
    EXPECT_EQ(floating.Velocity(), Vector3::Zero());
    // An acceleration of 2 over ten steps of 0.02 s gives 0.4 m/s, whatever the mass.
    EXPECT_NEAR(sideways.Velocity().x, 2 * 10 * Step, 1e-4f);
    EXPECT_NEAR(sideways.Velocity().y, 0.0f, 1e-6f);
}

struct ForceUnitCase {
    ForceUnit mode;
    float linear;  // velocity after one step from AddForce(4, 0, 0) on a 2 kg body
    float angular; // spin after one step from AddTorque(0, 4, 0) with inertia 2
    bool atOnce;   // the velocity changes before the step
};

class ForceUnitTest : public PhysicsTest, public testing::WithParamInterface<ForceUnitCase> {};

// Mass and inertia are both 2, so force and torque of 4 lead to the same number in each mode.
TEST_P(ForceUnitTest, ScalesByMassAndStepAsTheModeSays) {
    const ForceUnitCase& c = GetParam();
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetMass(2);
    body.SetInertiaTensor({2, 2, 2});
    body.AddForce({4, 0, 0}, c.mode);
    body.AddTorque({0, 4, 0}, c.mode);
    // Impulses and velocity changes show before any step, while forces and accelerations wait for
    // the next one.
    EXPECT_NEAR(body.Velocity().x, c.atOnce ? c.linear : 0.0f, 1e-5f);
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.linear, 1e-5f);
    EXPECT_NEAR(body.AngularVelocity().y, c.angular, 1e-5f);
    // The next step has no force left over.
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, c.linear, 1e-5f);
}

// With a step of 0.02 s the four results are 0.04, 0.08, 2 and 4: divided by mass and times the
// step, times the step, divided by mass, and taken as given.
INSTANTIATE_TEST_SUITE_P(Modes, ForceUnitTest,
                         testing::Values(ForceUnitCase{ForceUnit::Newton, 4.0f / 2 * Step, 4.0f / 2 * Step, false},
                                         ForceUnitCase{ForceUnit::MetrePerSecondSquared, 4 * Step, 4 * Step, false},
                                         ForceUnitCase{ForceUnit::NewtonSecond, 2.0f, 2.0f, true},
                                         ForceUnitCase{ForceUnit::MetrePerSecond, 4.0f, 4.0f, true}));

TEST_F(PhysicsTest, AForceOffTheCentreOfMassTurnsTheBody) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    // A unit cube of 1 kg: inertia 1/6 about each axis.
    ExpectNear(body.InertiaTensor(), Vector3::One() / 6.0f, 1e-6f);
    // The force acts 1 m along x from the centre. The spin after one step is 10 * 6 * 0.02 = 1.2
    // rad/s, well below the default cap of 7.
    body.AddForceAtPosition({0, 10, 0}, {1, 0, 0});
    Steps(1);
    // Torque r x F = (0, 0, 10); one step gives 10 / (1/6) * dt.
    ExpectNear(body.AngularVelocity(), {0, 0, 10 * 6 * Step}, 1e-4f);
    ExpectNear(body.Velocity(), {0, 10 * Step, 0}, 1e-5f);
}

TEST_F(PhysicsTest, AForceThroughTheCentreOfMassDoesNotTurnIt) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetCenterOfMass({0.25f, 0, 0});
    ExpectNear(body.WorldCenterOfMass(), {0.25f, 0, 0}, 1e-6f);
    // The point of attack is the shifted centre of mass itself, so the lever arm is zero.
    body.AddForceAtPosition({0, 10, 0}, {0.25f, 0, 0});
    Steps(1);
    ExpectNear(body.AngularVelocity(), Vector3::Zero(), 1e-6f);
    // The object's origin, off the centre of mass, now turns the other way round it.
    body.AddForceAtPosition({0, 10, 0}, {0, 0, 0});
    Steps(1);
    // The arm from the centre of mass to the origin is (-0.25, 0, 0), which gives a torque of (0,
    // 0, -2.5) and so a negative spin about z.
    EXPECT_LT(body.AngularVelocity().z, 0.0f);
}

TEST_F(PhysicsTest, MovingTheCentreOfMassKeepsThePoseAndTheMotion) {
    RigidBody& body = FreeBody("body", {1, 2, 3});
    body.SetVelocity({4, 0, 0});
    body.SetAngularVelocity({0, 1, 0});
    // One step moves and turns the body first, so the checks below do not start from the pose it
    // was created in.
    Steps(1);
    const Vector3 position = body.GetTransform().Position();
    // With a mass of 1 the offset adds 0.4² + 0.2² = 0.2 to the inertia about x, 0.2² = 0.04 about
    // y and 0.4² = 0.16 about z.
    body.SetCenterOfMass({0, -0.4f, 0.2f});
    ExpectNear(body.GetTransform().Position(), position, 1e-6f);
    ExpectNear(body.WorldCenterOfMass(), position + body.GetTransform().Rotation() * Vector3(0, -0.4f, 0.2f), 1e-5f);
    // The velocity is carried over as a number and not worked out again for the new centre. With
    // this spin that point of the body would move about 0.2 m/s faster along x.
    ExpectNear(body.Velocity(), {4, 0, 0}, 1e-6f);
    ExpectNear(body.AngularVelocity(), {0, 1, 0}, 1e-6f);
    // The unit cube's inertia about the new centre, by the parallel-axis rule.
    ExpectNear(body.InertiaTensor(), Vector3(1.0f / 6 + 0.2f, 1.0f / 6 + 0.04f, 1.0f / 6 + 0.16f), 1e-5f);
}

TEST_F(PhysicsTest, PointVelocityAddsTheSpin) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetVelocity({1, 0, 0});
    body.SetAngularVelocity({0, 0, 2});
    // The spin adds (0, 0, 2) x (1, 0, 0) = (0, 2, 0) to the body's own (1, 0, 0).
    ExpectNear(body.GetPointVelocity({1, 0, 0}), {1, 2, 0}, 1e-6f);
    ExpectNear(body.GetPointVelocity({0, 0, 0}), {1, 0, 0}, 1e-6f);
}

TEST_F(PhysicsTest, RelativeForceActsInTheBodysAxes) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetRotation(Quaternion::Euler(0, 90, 0));
    // A yaw of 90 degrees turns the body's z axis onto the world's x axis. This unit acts at once,
    // so no step is needed.
    body.AddRelativeForce({0, 0, 1}, ForceUnit::MetrePerSecond);
    ExpectNear(body.Velocity(), {1, 0, 0}, 1e-5f);
}

struct DragCase {
    float drag;
    float speedAfterStep; // from 10 m/s
};

class DragTest : public PhysicsTest, public testing::WithParamInterface<DragCase> {};

// The factor 1 - drag * 0.02 is 0.9 for drag 5 and 0.5 for drag 25. For drag 100 it would be -1,
// and the expected speed of 0 shows that it stops at zero and does not reverse the motion.
TEST_P(DragTest, ScalesVelocityByOneMinusDragTimesStep) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetDrag(GetParam().drag);
    body.SetAngularDrag(GetParam().drag);
    body.SetVelocity({10, 0, 0});
    // Half the linear speed, so that one expected value serves both, and below the default cap on
    // spin.
    body.SetAngularVelocity({0, 5, 0});
    Steps(1);
    EXPECT_NEAR(body.Velocity().x, GetParam().speedAfterStep, 1e-4f);
    EXPECT_NEAR(body.AngularVelocity().y, GetParam().speedAfterStep / 2, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Drag, DragTest,
                         testing::Values(DragCase{0.0f, 10.0f}, DragCase{5.0f, 9.0f}, DragCase{25.0f, 5.0f},
                                         DragCase{100.0f, 0.0f}));

TEST_F(PhysicsTest, SpinIsCappedAtTheMaximumAngularVelocity) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    EXPECT_FLOAT_EQ(body.MaxAngularVelocity(), 7.0f);
    body.SetAngularVelocity({0, 20, 0});
    Steps(1);
    // Read after a step, so this does not say whether the cap already applies when the velocity is
    // set.
    EXPECT_NEAR(body.AngularVelocity().Magnitude(), 7.0f, 1e-4f);
    // With the cap raised, the same 20 rad/s passes through a step unchanged.
    body.SetMaxAngularVelocity(50);
    body.SetAngularVelocity({0, 20, 0});
    Steps(1);
    EXPECT_NEAR(body.AngularVelocity().y, 20.0f, 1e-4f);
}

// The inertia is derived from the colliders and the mass until a tensor is set, and again after a
// reset. For this 2 x 1 x 1 box of 3 kg it is 0.5 about x and 1.25 about y and z.
TEST_F(PhysicsTest, MassPropertiesComeFromTheCollidersUnlessSet) {
    SceneObject& object = SceneObject::Create("plank");
    object.AddComponent<engine::BoxCollider>().SetSize({2, 1, 1});
    auto& body = object.AddComponent<RigidBody>();
    body.SetMass(3);
    // A solid box: m / 12 * (b² + c²) about each axis.
    ExpectNear(body.InertiaTensor(), {3.0f / 12 * 2, 3.0f / 12 * 5, 3.0f / 12 * 5}, 1e-5f);
    body.SetMass(6); // the colliders' inertia follows the mass
    ExpectNear(body.InertiaTensor(), {1.0f, 2.5f, 2.5f}, 1e-5f);
    body.SetInertiaTensor({1, 1, 1});
    body.SetMass(12); // a set tensor stays
    ExpectNear(body.InertiaTensor(), {1, 1, 1}, 0.0f);
    // Goes back to the colliders with the current mass of 12, not with the mass held when the
    // tensor was set.
    body.ResetInertiaTensor();
    ExpectNear(body.InertiaTensor(), {2.0f, 5.0f, 5.0f}, 1e-5f);
    EXPECT_FLOAT_EQ(body.Mass(), 12.0f);
    // A negative mass must not be stored as given; what it becomes is left open here, as long as
    // it is positive.
    body.SetMass(-1);
    EXPECT_GT(body.Mass(), 0.0f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndShareItsCentreOfMass) {
    SceneObject& root = SceneObject::Create("car");
    root.GetTransform().SetPosition({0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        SceneObject& part = SceneObject::Create("part");
        part.GetTransform().SetParent(&root.GetTransform());
        part.GetTransform().SetLocalPosition({x, 0, 0});
        // The left part is 1 x 1 x 1 and the right one 1 x 1 x 2. Their volumes of 1 and 2 put the
        // centre of mass at (-1 * 1 + 1 * 2) / 3 = 1/3.
        part.AddComponent<engine::BoxCollider>().SetSize({1, 1, 1 + (x > 0 ? 1.0f : 0.0f)});
    }
    auto& body = root.AddComponent<RigidBody>();
    for (auto* collider : root.FindAllInChildren<engine::Collider>()) {
        EXPECT_EQ(collider->AttachedRigidBody(), &body);
    }
    // The bigger part on the right holds two thirds of the volume.
    ExpectNear(body.CenterOfMass(), {1.0f / 3, 0, 0}, 1e-5f);
    // One body object for both colliders.
    EXPECT_EQ(PhysicsWorld::Instance()->ObjectCount(), 1);
    // Added after the object count was checked, since the ground is an object in the world as
    // well.
    Ground();
    Steps(150);
    EXPECT_NEAR(root.GetTransform().Position().y, 0.5f, 0.02f);
    ExpectNear(root.GetTransform().Up(), Vector3::Up(), 0.01f);
}

TEST_F(PhysicsTest, AKinematicBodyMovesWhereToldAndPushesWithoutBeingPushed) {
    Ground();
    RigidBody& pusher = DynamicBox("pusher", {-3, 0.5f, 0});
    pusher.SetIsKinematic(true);
    RigidBody& crate = DynamicBox("crate", {0, 0.5f, 0});
    RigidBody& dropped = DynamicBox("dropped", {-3, 3, 0});
    // Long enough for the dropped box to land on the pusher and settle there, at 1 + 0.5 = 1.5.
    Steps(80);
    ExpectNear(pusher.GetTransform().Position(), {-3, 0.5f, 0}, 0.0f); // a box landed on it: it did not budge
    EXPECT_NEAR(dropped.GetTransform().Position().y, 1.5f, 0.05f);
    for (int i = 1; i <= 100; ++i) {
        // Moves 0.05 m a step, from x = -3 to x = 2 after a hundred steps. The pusher has to be
        // exactly at its target after each one, whatever it pushes or carries.
        pusher.MovePosition({-3 + i * 0.05f, 0.5f, 0});
        Steps(1);
        EXPECT_NEAR(pusher.GetTransform().Position().x, -3 + i * 0.05f, 1e-5f);
    }
    // The pusher's front face ends at 2.5, so a crate that is pushed has to end well beyond its
    // start at 0.
    EXPECT_GT(crate.GetTransform().Position().x, 1.5f);
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-6f);
    // Forces do not move a kinematic body.
    pusher.AddForce({1000, 0, 0}, ForceUnit::MetrePerSecond);
    Steps(1);
    // Still where the last MovePosition put it, so neither the force nor a leftover move shifts
    // it.
    EXPECT_NEAR(pusher.GetTransform().Position().x, 2.0f, 1e-5f);
}

TEST_F(PhysicsTest, AMovedTransformTeleportsTheBodyKeepingItsVelocity) {
    RigidBody& body = FreeBody("body", {0, 0, 0});
    body.SetVelocity({1, 0, 0});
    // Written to the transform and not to the body, so the next step has to take it up before
    // moving the body by 1 * 0.02 m.
    body.GetTransform().SetPosition({10, 0, 0});
    Steps(1);
    ExpectNear(body.GetTransform().Position(), {10 + Step, 0, 0}, 1e-5f);
    ExpectNear(body.Velocity(), {1, 0, 0}, 1e-6f);
    // Setting the position through the body shows in the transform straight away, without a step.
    body.SetPosition({-5, 2, 0});
    ExpectNear(body.Position(), {-5, 2, 0}, 1e-6f);
    ExpectNear(body.GetTransform().Position(), {-5, 2, 0}, 1e-6f);
}

TEST_F(PhysicsTest, SleepStopsABodyUntilAForceWakesIt) {
    RigidBody& body = DynamicBox("crate", {0, 5, 0});
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    Steps(5);
    // Compared exactly, because gravity must not act on a sleeping body at all.
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 5, 0));
    body.AddForce({0, 1, 0});
    // The wake-up comes with the call itself, not with the next step.
    EXPECT_FALSE(body.IsSleeping());
    Steps(5);
    EXPECT_LT(body.GetTransform().Position().y, 5.0f);
}

TEST_F(PhysicsTest, ABodyAtRestFallsAsleep) {
    Ground();
    RigidBody& body = DynamicBox("crate", {0, 0.5f, 0});
    // Four seconds of rest. The ground test below counts on the same number of steps to bring
    // sleep.
    Steps(200);
    EXPECT_TRUE(body.IsSleeping());
    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
}

TEST_F(PhysicsTest, ASleepingBodyWakesWhenWhatHoldsItUpChanges) {
    SceneObject& ground = Ground();
    RigidBody& body = DynamicBox("crate", {0, 0.5f, 0});
    Steps(200);
    ASSERT_TRUE(body.IsSleeping());
    // The ground's centre stays at -0.5, so a thickness of 0.2 brings its top from 0 down to -0.4.
    // The sleeping crate must wake and follow it.
    ground.GetComponent<engine::BoxCollider>()->SetSize({40, 0.2f, 40});
    Steps(30);
    EXPECT_NEAR(body.GetTransform().Position().y, -0.4f + 0.5f, 0.02f);
    Steps(200);
    // The crate has to be asleep again, or the next change would not show that disabling a
    // collider wakes a body.
    ASSERT_TRUE(body.IsSleeping());
    ground.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // Thirty steps are 0.6 s, a fall of about 1.8 m from a height of 0.1.
    Steps(30);
    EXPECT_LT(body.GetTransform().Position().y, -1.0f);
}

struct DetectionCase {
    engine::CollisionDetectionMode mode;
    bool stopped;
};

class DetectionTest : public PhysicsTest, public testing::WithParamInterface<DetectionCase> {};

// At 300 m/s the body covers 6 m in one step. It goes from x = 0 to x = 6 without overlapping the
// wall, 0.1 m thick at x = 5, at the end of a step, so discrete detection misses it.
TEST_P(DetectionTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    StaticBox("wall", {5, 0, 0}, {0.1f, 4, 4});
    RigidBody& bullet = FreeBody("bullet", {0, 0, 0});
    bullet.GetSceneObject().GetComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    bullet.SetCollisionDetectionMode(GetParam().mode);
    bullet.SetVelocity({300, 0, 0});
    Steps(3);
    // Tells the two outcomes apart by the side of the wall the body ends on.
    EXPECT_EQ(bullet.GetTransform().Position().x < 5.0f, GetParam().stopped);
}

INSTANTIATE_TEST_SUITE_P(Modes, DetectionTest,
                         testing::Values(DetectionCase{engine::CollisionDetectionMode::Discrete, false},
                                         DetectionCase{engine::CollisionDetectionMode::Continuous, true},
                                         DetectionCase{engine::CollisionDetectionMode::ContinuousSpeculative, true}));

TEST_F(PhysicsTest, ContinuousDetectionLetsABodyWithALowCentreOfMassGlideOverGroundSeams) {
    // Two ground tiles meet at x = 2; the unit box floats 0.2 m above them with its centre of mass below their top,
    // so a sweep from the centre of mass would run into the second tile's side.
    StaticBox("tile", {0, -0.5f, 0}, {4, 1, 4});
    StaticBox("next tile", {4, -0.5f, 0}, {4, 1, 4});
    RigidBody& sled = FreeBody("sled", {0, 0.7f, 0});
    // Puts the centre of mass at y = -0.2, under the tiles' top at 0, while the bottom of the box
    // is at 0.2.
    sled.SetCenterOfMass({0, -0.9f, 0});
    sled.SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    sled.SetVelocity({60, 0, 0});
    Steps(4);
    // Four steps at 60 m/s are 4.8 m. A body stopped at the seam would stay near x = 2.
    EXPECT_GT(sled.GetTransform().Position().x, 4.0f);
}

TEST_F(PhysicsTest, SweepTestFindsWhatTheBodyWouldHitAndItsLayer) {
    const int barrier = engine::LayerMask::NameToLayer("Barrier");
    // Stops here if the layer name is not known, since a negative layer could not be given to the
    // wall.
    ASSERT_GE(barrier, 0);
    Ground();
    StaticBox("wall", {5, 1, 0}, {1, 2, 4}, barrier);
    RigidBody& car = DynamicBox("car", {0, 0.5f, 0});
    // Lets the car settle, so that it touches the ground while it is swept along it.
    Steps(5);
    RaycastHit hit;
    ASSERT_TRUE(car.SweepTest({1, 0, 0}, hit, 10));
    // From the car's front face at 0.5 to the wall's near face at 4.5, so the distance counts from
    // the body's surface and not from its centre.
    EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
    EXPECT_EQ(hit.sceneObject->Name(), "wall");
    EXPECT_EQ(hit.sceneObject->Layer(), barrier);
    ExpectNear(hit.normal, {-1, 0, 0}, 0.01f);
    // The ground it rests on is not in the way, nor is anything beyond the distance or behind.
    EXPECT_FALSE(car.SweepTest({1, 0, 0}, hit, 3.9f));
    EXPECT_FALSE(car.SweepTest({-1, 0, 0}, hit, 10));
    // Nor is a layer the body does not collide with.
    Physics::IgnoreLayerCollision(0, barrier);
    // The car has the default layer 0, so the pair ignored above is the one between car and wall.
    EXPECT_FALSE(car.SweepTest({1, 0, 0}, hit, 10));
}

TEST_F(PhysicsTest, ADestroyedBodyLeavesTheWorld) {
    RigidBody& body = DynamicBox("crate", {0, 0, 5});
    const int objects = PhysicsWorld::Instance()->ObjectCount();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
    engine::Destroy(&body.GetSceneObject());
    // The destruction is requested above and checked after a frame has run, when the crate must be
    // gone from both the object count and the queries.
    RunFrames(1);
    EXPECT_EQ(PhysicsWorld::Instance()->ObjectCount(), objects - 1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10));
}

// Disabling the body component detaches its collider but leaves it in the world: it no longer
// falls, yet rays still hit it. Enabling the body attaches the same collider again.
TEST_F(PhysicsTest, RemovingTheBodyLeavesItsCollidersStatic) {
    RigidBody& body = DynamicBox("crate", {0, 3, 0});
    auto* collider = body.GetSceneObject().GetComponent<engine::BoxCollider>();
    body.SetEnabled(false);
    EXPECT_EQ(collider->AttachedRigidBody(), nullptr);
    Steps(10);
    EXPECT_EQ(body.GetTransform().Position(), Vector3(0, 3, 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, 10));
    body.SetEnabled(true);
    EXPECT_EQ(collider->AttachedRigidBody(), &body);
    Steps(10);
    EXPECT_LT(body.GetTransform().Position().y, 3.0f);
}

// Values that were set are read back, together with the defaults of those left alone, here angular
// drag, gravity and the kinematic flag.
TEST_F(PhysicsTest, SettingsAreKeptAsGiven) {
    RigidBody& body = DynamicBox("crate", {0, 0, 0});
    body.SetInterpolation(engine::RigidBodyInterpolation::Interpolate);
    body.SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousSpeculative);
    body.SetDrag(0.03f);
    EXPECT_EQ(body.Interpolation(), engine::RigidBodyInterpolation::Interpolate);
    EXPECT_EQ(body.GetCollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_FLOAT_EQ(body.Drag(), 0.03f);
    EXPECT_FLOAT_EQ(body.AngularDrag(), 0.05f);
    EXPECT_TRUE(body.UseGravity());
    EXPECT_FALSE(body.IsKinematic());
}

// A body of a box and a part, a box on a child object, with a ball on a second child when asked.
struct Build {
    Vector3 partSize{2, 0.5f, 1};
    Vector3 partPosition{0, 1, 0};
    // Applied to the root object, so it scales the part and the ball with it.
    Vector3 scale = Vector3::One();
    bool ball = false;
    // When false, the part object is still created but its collider is disabled, the same state
    // that the "a collider leaves" change brings about.
    bool part = true;
};

// Builds the object from the description alone and adds the body last, when its colliders are
// already in place.
RigidBody& Assemble(const char* name, const Build& build) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetLocalScale(build.scale);
    object.AddComponent<engine::BoxCollider>();
    SceneObject& part = SceneObject::Create("part");
    part.GetTransform().SetParent(&object.GetTransform(), false);
    part.GetTransform().SetLocalPosition(build.partPosition);
    auto& box = part.AddComponent<engine::BoxCollider>();
    box.SetSize(build.partSize);
    box.SetEnabled(build.part);
    if (build.ball) {
        SceneObject& ball = SceneObject::Create("ball");
        ball.GetTransform().SetParent(&object.GetTransform(), false);
        ball.GetTransform().SetLocalPosition({0, 0, 1});
        ball.AddComponent<engine::SphereCollider>();
    }
    return object.AddComponent<RigidBody>();
}

// A body whose centre of mass moves (a car's, every step) takes the inertia of its colliders as they are then, to the
// bit the inertia of a body built with them so: whatever changes them, the shapes are measured again.
TEST_F(PhysicsTest, AMovingCentreOfMassTakesTheInertiaOfTheCollidersAsTheyAreNow) {
    struct Change {
        const char* what;
        // Makes one change twice: on the live body, and in the description from which the fresh
        // body is built. If the two differed, the comparison would fail for a reason that has
        // nothing to do with the inertia.
        void (*apply)(RigidBody& body, Build& build);
    };
    const Change changes[] = {
        {"a collider joins",
         [](RigidBody& body, Build& build) {
             build.ball = true;
             SceneObject& ball = SceneObject::Create("ball");
             // Parent, position and collider have to match what Assemble does for a ball.
             ball.GetTransform().SetParent(&body.GetTransform(), false);
             ball.GetTransform().SetLocalPosition({0, 0, 1});
             ball.AddComponent<engine::SphereCollider>();
         }},
        {"a collider leaves",
         [](RigidBody& body, Build& build) {
             build.part = false;
             body.GetTransform().Find("part")->GetSceneObject().GetComponent<engine::BoxCollider>()->SetEnabled(false);
         }},
        {"a collider changes its size",
         [](RigidBody& body, Build& build) {
             build.partSize = {3, 0.5f, 1.5f};
             body.GetTransform().Find("part")->GetSceneObject().GetComponent<engine::BoxCollider>()->SetSize(
                 build.partSize);
         }},
        {"a collider moves on the body",
         [](RigidBody& body, Build& build) {
             build.partPosition = {0.5f, 1, -0.25f};
             body.GetTransform().Find("part")->SetLocalPosition(build.partPosition);
         }},
        {"the body is scaled",
         [](RigidBody& body, Build& build) {
             build.scale = {1, 2, 1.5f};
             body.GetTransform().SetLocalScale(build.scale);
         }},
    };
    for (const Change& change : changes) {
        Build build;
        RigidBody& body = Assemble("body", build);
        Steps(1);
        // Moves the centre of mass while the shapes are still unchanged, so an inertia remembered
        // from this moment would be out of date after the change.
        body.SetCenterOfMass({0, 0.3f, 0.1f});
        change.apply(body, build);
        Steps(1);
        RigidBody& fresh = Assemble("fresh", build);
        Steps(1);
        // Two centres on each body, so the result must hold for a further move too, not just for
        // the first after the change.
        for (const Vector3& center : {Vector3(0, -0.2f, 0.4f), Vector3(0.1f, 0.5f, -0.3f)}) {
            body.SetCenterOfMass(center);
            fresh.SetCenterOfMass(center);
            const Vector3 moved = body.InertiaTensor();
            const Vector3 built = fresh.InertiaTensor();
            // Compared to the bit, so the changed body must reach its inertia by the same
            // arithmetic as the fresh one; a correction added to an older value could round
            // differently.
            EXPECT_EQ(std::memcmp(&moved, &built, sizeof moved), 0)
                << change.what << ": " << moved.x << " " << moved.y << " " << moved.z << " against " << built.x << " "
                << built.y << " " << built.z;
        }
        // Removed at once and not at the end of a frame, so the next change starts without these
        // bodies.
        engine::DestroyNow(&body.GetSceneObject());
        engine::DestroyNow(&fresh.GetSceneObject());
    }
}

} // namespace
} // namespace physics_test
