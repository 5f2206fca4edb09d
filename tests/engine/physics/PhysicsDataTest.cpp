/*
 * Builds scene objects from JSON text and checks what their physics components hold afterwards.
 * Build parses the text and instantiates it, and the tests then read the components back through
 * their getters. One test covers the type names the data refers to, one a body with colliders on
 * its children, and one fields of the wrong type or range, which must leave the defaults standing.
 */
#include "PhysicsFixture.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

using engine::Json;

SceneObject& Build(const char* text) {
    auto data = engine::ParseJson(text);
    EXPECT_TRUE(data.has_value());
    return engine::InstantiateData(*data, nullptr, nullptr);
}

TEST_F(PhysicsTest, ThePhysicsComponentsAreKnownByName) {
    for (const char* type : {"RigidBody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
        EXPECT_TRUE(engine::ComponentRegistry::IsRegistered(type)) << type;
    }
}

TEST_F(PhysicsTest, ABodyAndItsCollidersLoadFromObjectData) {
    SceneObject& car = Build(R"({
        "name": "car", "position": [0, 3, 0],
        "components": [{"type": "RigidBody", "mass": 1200, "drag": 0.03, "angularDrag": 0,
                        "interpolation": "Interpolate", "collisionDetectionMode": "ContinuousSpeculative",
                        "centerOfMass": [0, -0.3, 0.1]}],
        "children": [
            {"name": "body", "components": [{"type": "CapsuleCollider", "center": [0, 0.5, 0], "radius": 0.8,
                                             "height": 4, "direction": 2}]},
            {"name": "gate", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 1, 1]}]},
            {"name": "shadow", "components": [{"type": "MeshCollider", "convex": true,
                "mesh": {"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0], [0, 1, 0]], "triangles": [0, 1, 2, 0, 3, 1]}}]}
        ]})");
    auto* body = car.GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 1200.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.03f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.0f);
    EXPECT_EQ(body->Interpolation(), engine::RigidBodyInterpolation::Interpolate);
    EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
    // The tolerance is zero because loading should only store the numbers, not compute with them.
    ExpectNear(body->CenterOfMass(), {0, -0.3f, 0.1f}, 0.0f);

    // The car itself carries only the body; its three colliders sit on child objects, so they are
    // looked up from the car downwards.
    auto* capsule = car.FindInChildren<engine::CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->Kind(), engine::ColliderKind::Capsule);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.8f);
    EXPECT_FLOAT_EQ(capsule->Height(), 4.0f);
    EXPECT_EQ(capsule->Direction(), 2);
    // A collider without a body on its own object belongs to the one on its parent.
    EXPECT_EQ(capsule->AttachedRigidBody(), body);
    auto* gate = car.FindInChildren<engine::BoxCollider>();
    EXPECT_TRUE(gate->IsTrigger());
    EXPECT_EQ(gate->AttachedRigidBody(), body);
    auto* shadow = car.FindInChildren<engine::MeshCollider>();
    EXPECT_TRUE(shadow->Convex());
    // Six indices are two triangles of three corners each.
    EXPECT_EQ(shadow->Triangles().size(), 6u);
    // The capsule lies along z: 4 m long, 1.6 m across.
    const engine::Bounds bounds = capsule->GetBounds();
    ExpectNear(bounds.Size(), {1.6f, 1.6f, 4.0f}, 1e-3f);
    // The car stands at y 3 and the capsule's centre is 0.5 above its object's origin, which gives
    // 3.5; the body's centre of mass plays no part.
    ExpectNear(bounds.center, {0, 3.5f, 0}, 1e-3f);
}

TEST_F(PhysicsTest, UnusableFieldsKeepTheirDefaults) {
    // The text is valid JSON and the types are known, so only the field values are at fault: words
    // for numbers, an unknown name, a number out of range, a vector of two, a null.
    SceneObject& object = Build(R"({"components": [
        {"type": "RigidBody", "mass": "heavy", "interpolation": "Sideways", "collisionDetectionMode": 9,
         "centerOfMass": [1, 2]},
        {"type": "CapsuleCollider", "direction": 7, "radius": null, "center": "middle"}]})");
    auto* body = object.GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(body->Mass(), 1.0f);
    EXPECT_EQ(body->Interpolation(), engine::RigidBodyInterpolation::None);
    EXPECT_EQ(body->GetCollisionDetectionMode(), engine::CollisionDetectionMode::Discrete);
    // A vector short of a component is dropped whole, not filled up to (1, 2, 0).
    EXPECT_EQ(body->CenterOfMass(), Vector3::Zero());
    auto* capsule = object.GetComponent<engine::CapsuleCollider>();
    // 7 is ignored rather than clamped: clamping to the last axis would give 2, not the default 1.
    EXPECT_EQ(capsule->Direction(), 1);
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f);
    EXPECT_EQ(capsule->Center(), Vector3::Zero());
}

} // namespace
} // namespace physics_test
