/*
 * Plays one scene twice, with the engine shut down and booted again in between, and requires both
 * endings to agree bit for bit. RunScene creates the bodies in a fixed order, steps them through
 * the frame loop and returns their state in that same order, so the two vectors compare directly.
 * The closing checks look up the objects of the second run to show that the scene moved at all.
 */
#include "PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/time/FrameLoop.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace physics_test {
namespace {

class DeterminismTest : public PhysicsTest {
protected:
    // A busy little scene: a stack, a rolling ball, a tumbling capsule and a two-part body pushed every fixed step.
    // Answers every body's pose and motion as raw bits.
    static std::vector<std::uint32_t> RunScene();
};

std::vector<std::uint32_t> DeterminismTest::RunScene() {
    Ground();
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 4; ++i) {
        // Centres start at heights 0.5, 1.51, 2.52 and 3.53, each 0.05 further along x, so the
        // stack leans.
        bodies.push_back(&DynamicBox("stacked", {0.05f * i, 0.5f + 1.01f * i, 0}));
    }
    SceneObject& ball = SceneObject::Create("ball");
    ball.GetTransform().SetPosition({-4, 3, 0.3f});
    ball.AddComponent<engine::SphereCollider>();
    bodies.push_back(&ball.AddComponent<RigidBody>());
    bodies.back()->SetVelocity({6, 0, 0});
    SceneObject& pill = SceneObject::Create("pill");
    pill.GetTransform().SetPosition({3, 4, 0});
    pill.GetTransform().SetEulerAngles({30, 10, 60});
    pill.AddComponent<engine::CapsuleCollider>();
    bodies.push_back(&pill.AddComponent<RigidBody>());
    SceneObject& cart = SceneObject::Create("cart");
    cart.GetTransform().SetPosition({0, 1, 4});
    for (float x : {-0.6f, 0.6f}) {
        SceneObject& side = SceneObject::Create("side");
        side.GetTransform().SetParent(&cart.GetTransform());
        side.GetTransform().SetLocalPosition({x, 0, 0});
        side.AddComponent<engine::BoxCollider>().SetSize({0.5f, 0.5f, 2});
    }
    RigidBody& cartBody = cart.AddComponent<RigidBody>();
    cartBody.SetMass(3);
    bodies.push_back(&cartBody);
    engine::FrameLoop::Subscribe(engine::FrameStage::FixedUpdate, [&cartBody] {
        // The point goes through the cart's transform on each call, so it travels with the cart;
        // lying 0.6 to one side, it makes the push turn the cart too.
        cartBody.AddForceAtPosition({0, 0, -20}, cartBody.GetTransform().TransformPoint({0.6f, 0.2f, 1}));
        cartBody.AddTorque({0, 3, 0}, engine::ForceUnit::MetrePerSecondSquared);
    });
    // 150 frames of 1/60 s play 2.5 s.
    engine::FrameLoop::RunFrames(150, 1.0f / 60.0f);

    std::vector<std::uint32_t> bits;
    for (const RigidBody* body : bodies) {
        const engine::Quaternion rotation = body->GetTransform().Rotation();
        // Four vectors of three floats and the rotation's w make 13 values a body, 91 for the
        // seven bodies.
        for (const Vector3& v : {body->GetTransform().Position(), body->Velocity(), body->AngularVelocity(),
                                 Vector3{rotation.x, rotation.y, rotation.z}}) {
            for (float f : {v.x, v.y, v.z}) {
                // As bits, 0.0 and -0.0 differ and a NaN matches an identical NaN; comparing
                // floats would do neither.
                bits.push_back(std::bit_cast<std::uint32_t>(f));
            }
        }
        bits.push_back(std::bit_cast<std::uint32_t>(rotation.w));
    }
    return bits;
}

TEST_F(DeterminismTest, TheSameSceneSteppedTwiceFromScratchEndsBitForBitTheSame) {
    const auto first = RunScene();
    engine::Engine::Shutdown();
    engine::Engine::Boot();
    const auto second = RunScene();
    EXPECT_EQ(first, second);
    // The scene did play: the ball rolled and the cart turned.
    EXPECT_GT(SceneObject::Find("ball")->GetTransform().Position().x, -3.0f);
    EXPECT_GT(std::abs(SceneObject::Find("cart")->GetTransform().EulerAngles().y), 1.0f);
}

} // namespace
} // namespace physics_test
