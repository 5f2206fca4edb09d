/*
 * Checks what rays, sphere casts, shape checks and overlap queries report about colliders placed
 * in small scenes, against distances, points and normals worked out from the layout. Apart from
 * the test of a body coming to rest, no frames are stepped, so the queries themselves must take up
 * pending transform, layer and collider changes. Masks, distance limits and trigger settings are
 * varied to see what gets left out. Static triangle meshes get their own tests because rays meet
 * them outside Bullet, and those hits have to merge with the other colliders' in order of
 * distance.
 */
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <string>

namespace physics_test {
namespace {

using engine::Collider;
using engine::LayerMask;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;

// Clear of layer 0, which StaticBox uses by default, and of layer 2, which the default ray mask
// leaves out.
constexpr int LayerA = 8;
constexpr int LayerB = 9;
constexpr int LayerC = 10;

// Three unit boxes ahead along +z, their near faces at 1.5, 3.5 and 5.5, on layers A, B and C.
class RayTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        StaticBox("a", {0, 0, 2}, Vector3::One(), LayerA).SetTag("Wall");
        StaticBox("b", {0, 0, 4}, Vector3::One(), LayerB).SetTag("Road");
        StaticBox("c", {0, 0, 6}, Vector3::One(), LayerC);
    }
};

struct MaskCase {
    int mask;
    const char* expected; // null: no hit
    float distance;
};

class RayMaskTest : public RayTest, public testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, HitsOnlyTheMasksLayersAndReportsTheHit) {
    const MaskCase& c = GetParam();
    RaycastHit hit;
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) {
        return;
    }
    EXPECT_EQ(hit.sceneObject->Name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    ExpectNear(hit.point, {0, 0, c.distance}, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-4f);
    EXPECT_EQ(hit.collider->GetSceneObject().Layer(), hit.sceneObject->Layer());
    EXPECT_TRUE(LayerMask::Contains(c.mask, hit.sceneObject->Layer()));
    // A static box has no body, so the hit's transform is the object's own; with a body above the
    // collider it would be the body's, as AChildColliderHitReportsItsBody checks.
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_EQ(hit.transform, &hit.sceneObject->GetTransform());
}

// With B and C both in the mask the nearer box b is expected, at 4 - 0.5 = 3.5. Layer 0 holds
// nothing in this scene, so its bit misses just as an empty mask does.
INSTANTIATE_TEST_SUITE_P(Masks, RayMaskTest,
                         testing::Values(MaskCase{Physics::AllLayers, "a", 1.5f},
                                         MaskCase{LayerMask::Bit(LayerB), "b", 3.5f},
                                         MaskCase{LayerMask::Bit(LayerB) | LayerMask::Bit(LayerC), "b", 3.5f},
                                         MaskCase{LayerMask::Bit(LayerC), "c", 5.5f},
                                         MaskCase{LayerMask::Nothing, nullptr, 0},
                                         MaskCase{LayerMask::Bit(0), nullptr, 0}));

TEST_F(RayTest, TheHitCarriesTheObjectsTag) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(hit.sceneObject->HasTag("Wall"));
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 2}), hit, 10, LayerMask::Bit(LayerB)));
    EXPECT_TRUE(hit.sceneObject->HasTag("Road"));
}

TEST_F(RayTest, TheDefaultMaskSkipsIgnoreRaycast) {
    // Its near face is at 1 - 0.1 = 0.9, ahead of a at 1.5, so the ghost has to win as soon as the
    // mask includes its layer.
    StaticBox("ghost", {0, 0, 1}, {1, 1, 0.2f}, Physics::IgnoreRaycastLayer);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.sceneObject->Name(), "a");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, Physics::AllLayers));
    EXPECT_EQ(hit.sceneObject->Name(), "ghost");
    EXPECT_EQ(Physics::DefaultRaycastLayers, ~LayerMask::Bit(2));
}

TEST_F(RayTest, TheDistanceLimitsTheRay) {
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.49f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 1.51f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
}

TEST_F(RayTest, UnusableRaysHitNothing) {
    RaycastHit hit;
    // Covers a zero direction, a negative and a zero length, a NaN origin and an infinite
    // direction. Infinity is valid as a distance limit but not as a vector component.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vector3::Zero(), hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 0));
    EXPECT_FALSE(Physics::Raycast({0, 0, std::nanf("")}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, Physics::Infinity}, hit));
}

TEST_F(RayTest, NonAllocatingRaysGiveTheNearestHitsFirst) {
    RaycastHit hits[5];
    // The return value counts the slots filled, not the colliders met: with room for 2 it is 2
    // although three boxes lie ahead.
    ASSERT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, 2), 2);
    EXPECT_EQ(hits[0].sceneObject->Name(), "a");
    EXPECT_EQ(hits[1].sceneObject->Name(), "b");
    ASSERT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, 5), 3);
    EXPECT_EQ(hits[2].sceneObject->Name(), "c");
    EXPECT_NEAR(hits[2].distance, 5.5f, 1e-4f);
    // A limit of 4.0 keeps the faces at 1.5 and 3.5 and drops the one at 5.5. Further down, no
    // room or a null array gives 0.
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, 5, 4.0f), 2);
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, 5, 10, LayerMask::Bit(LayerC)), 1);
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, 0), 0);
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), nullptr, 3), 0);
}

TEST_F(RayTest, WithFewerSlotsThanCollidersTheNearestAreKeptInOrder) {
    // Twelve more boxes, made in an order unlike their distance, and a mesh of two walls it is hit on twice.
    for (int i : {7, 2, 11, 0, 5, 9, 3, 10, 1, 6, 8, 4}) {
        const std::string name = "box " + std::to_string(i);
        StaticBox(name.c_str(), {0, 0, 8.0f + 2.0f * static_cast<float>(i)}, Vector3::One(), LayerA);
    }
    // Both walls face the ray, at z = 0.5 and 0.9, and it passes through the diagonal that the two
    // triangles of a wall share. The mesh must still fill one slot, with its nearest wall.
    SceneObject& walls = SceneObject::Create("walls");
    walls.GetTransform().SetPosition({0, 0, 0.5f});
    walls.AddComponent<engine::MeshCollider>().SetMesh(
        {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0.4f}, {-1, 1, 0.4f}, {1, 1, 0.4f}, {1, -1, 0.4f}},
        {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    for (int capacity : {3, 10, 16}) {
        RaycastHit hits[16];
        const int count = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hits, capacity);
        ASSERT_EQ(count, std::min(capacity, 16)) << capacity;
        EXPECT_EQ(hits[0].sceneObject->Name(), "walls");
        EXPECT_NEAR(hits[0].distance, 0.5f, 1e-4f) << "the nearer wall";
        for (int i = 1; i < count; ++i) {
            EXPECT_LT(hits[i - 1].distance, hits[i].distance) << capacity << " slots, hit " << i;
        }
        // The walls, a, b and c come first, so box 0 is the fifth hit and the last of count hits
        // is box count - 5: box 5 for 10 slots, box 11 for 16. A second entry for the mesh would
        // turn that last one into box 10.
        EXPECT_EQ(hits[count - 1].sceneObject->Name(), capacity == 3 ? "b" : "box " + std::to_string(count - 5));
    }
}

TEST_F(RayTest, QueriesSeeTransformsMovedBetweenThem) {
    SceneObject* a = SceneObject::Find("a");
    a->GetTransform().SetPosition({0, 0, 10});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.sceneObject->Name(), "b");
    // Half the depth becomes 0.5 * 4 = 2, so the near face is at 10 - 2 = 8. The mask for A takes
    // b and c out of the way.
    a->GetTransform().SetLocalScale({1, 1, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(LayerA)));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    // Size and scale multiply: half of 2, times 4, is 4, giving 10 - 4 = 6.
    a->GetComponent<engine::BoxCollider>()->SetSize({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(LayerA)));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-4f);
    a->SetLayer(LayerC);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(LayerA)));
}

// Rays that can meet only static meshes skip Bullet; a collider that joins the mask's layers is met at once.
TEST_F(RayTest, AColliderJoiningTheMasksLayersIsMetByTheNextRay) {
    constexpr int Empty = 11;
    RaycastHit hit;
    // The first ray finds the layer empty, so an answer remembered from it would make the rays
    // below miss.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(Empty)));
    SceneObject::Find("b")->SetLayer(Empty);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(Empty)));
    EXPECT_EQ(hit.sceneObject->Name(), "b");
    StaticBox("new", {0, 0, 1}, {0.5f, 0.5f, 0.5f}, Empty);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, LayerMask::Bit(Empty)));
    EXPECT_EQ(hit.sceneObject->Name(), "new");
}

struct TriggerCase {
    bool global;
    // UseGlobal follows the flag above, while Ignore and Collide override it, so two rows set the
    // flag against the expected outcome.
    QueryTriggerInteraction interaction;
    bool hitsTrigger;
};

class QueryTriggerTest : public PhysicsTest, public testing::WithParamInterface<TriggerCase> {};

TEST_P(QueryTriggerTest, TriggersAreHitAsTheQuerySays) {
    StaticBox("trigger", {0, 0, 2}, Vector3::One()).GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    StaticBox("wall", {0, 0, 4}, Vector3::One());
    Physics::SetQueriesHitTriggers(GetParam().global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 10, Physics::AllLayers, GetParam().interaction));
    EXPECT_EQ(hit.sceneObject->Name(), GetParam().hitsTrigger ? "trigger" : "wall");
    EXPECT_EQ(Physics::CheckSphere({0, 0, 2}, 0.1f, Physics::AllLayers, GetParam().interaction),
              GetParam().hitsTrigger);
}

INSTANTIATE_TEST_SUITE_P(Interactions, QueryTriggerTest,
                         testing::Values(TriggerCase{true, QueryTriggerInteraction::UseGlobal, true},
                                         TriggerCase{false, QueryTriggerInteraction::UseGlobal, false},
                                         TriggerCase{true, QueryTriggerInteraction::Ignore, false},
                                         TriggerCase{false, QueryTriggerInteraction::Collide, true}));

struct ShapeCase {
    const char* name;
    float distance; // of a ray along +z from the origin to the shape placed at z = 5
};

class ShapeRayTest : public PhysicsTest, public testing::WithParamInterface<ShapeCase> {
protected:
    // Builds the shape named by the case on an object already placed at z = 5. A name that matches
    // no branch adds nothing, and the ray in the test then misses and fails it.
    static void AddShape(SceneObject& object, const std::string& name) {
        if (name == "sphere") {
            object.AddComponent<engine::SphereCollider>().SetRadius(1);
        } else if (name == "capsule") {
            auto& capsule = object.AddComponent<engine::CapsuleCollider>();
            // Direction 2 is the z axis and the height of 4 includes the rounded ends, so the tip
            // is at 5 - 2 = 3.
            capsule.SetDirection(2);
            capsule.SetHeight(4);
            capsule.SetRadius(0.5f);
        } else if (name == "scaled box") {
            object.GetTransform().SetLocalScale({1, 1, 3});
            object.AddComponent<engine::BoxCollider>();
        } else if (name == "offset box") {
            object.AddComponent<engine::BoxCollider>().SetCenter({0, 0, -1});
        } else if (name == "convex mesh") {
            auto& mesh = object.AddComponent<engine::MeshCollider>();
            mesh.SetConvex(true);
            // Just the two z faces get triangles, and those are wound to face inwards. A one-sided
            // mesh would be met on its far face, at 6; as a convex shape it is met at 4.
            mesh.SetMesh(
                {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
                {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6});
        }
    }
};

TEST_P(ShapeRayTest, EachShapeIsHitAtItsSurface) {
    SceneObject& object = SceneObject::Create(GetParam().name);
    object.GetTransform().SetPosition({0, 0, 5});
    AddShape(object, GetParam().name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 2e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeRayTest,
                         testing::Values(ShapeCase{"sphere", 4.0f}, ShapeCase{"capsule", 3.0f},
                                         ShapeCase{"scaled box", 3.5f}, ShapeCase{"offset box", 3.5f},
                                         ShapeCase{"convex mesh", 4.0f}));

TEST_F(PhysicsTest, ALargeBoxIsHitExactlyWhereverTheRayLands) {
    StaticBox("plain", {0, -0.5f, 0}, {3000, 1, 3000});
    for (float x = -1400.0f; x <= 1400.0f; x += 175.3f) {
        for (float z = -1400.0f; z <= 1400.0f; z += 233.7f) {
            RaycastHit hit;
            // The direction is slightly longer than 1 and the start is 0.6 above the face, so the
            // ray travels about 0.604 and lands well within the limit of 2. The uneven loop steps
            // spread the landing points over the box.
            ASSERT_TRUE(Physics::Raycast({x, 0.6f, z}, {0.1f, -1, 0.05f}, hit, 2)) << x << ", " << z;
            EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
            ExpectNear(hit.normal, {0, 1, 0}, 1e-5f);
        }
    }
}

TEST_F(PhysicsTest, ARayHitsACapsuleOnItsSideAndNotFromWithin) {
    SceneObject& object = SceneObject::Create("capsule");
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.SetDirection(2);
    capsule.SetHeight(4);
    capsule.SetRadius(0.5f);
    RaycastHit hit;
    // With height 4 and radius 0.5 the straight side runs to z = 1.5, so at 1.2 the ray meets the
    // cylinder: 3 - 0.5 = 2.5. The tip is at 2, which the ray at 2.2 clears.
    ASSERT_TRUE(Physics::Raycast({3, 0, 1.2f}, {-1, 0, 0}, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    ExpectNear(hit.normal, {1, 0, 0}, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 1.2f}, {-1, 0, 0}, 10)) << "a ray from inside leaves it unhit";
    EXPECT_FALSE(Physics::Raycast({3, 0, 2.2f}, {-1, 0, 0}, 10)) << "past the rounded end";
}

// A 10 x 10 triangle-mesh floor at y = 0, its triangles clockwise seen from above.
SceneObject& MeshFloor(const char* name) {
    SceneObject& floor = SceneObject::Create(name);
    // The winding decides the side that can be hit: this order gives a normal of +y. The first
    // triangle covers the half where z is at least x, the second the other half, which fixes the
    // triangleIndex a ray reports.
    floor.AddComponent<engine::MeshCollider>().SetMesh({{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}},
                                                       {0, 1, 2, 0, 2, 3});
    return floor;
}

TEST_F(PhysicsTest, ATriangleMeshIsHitFromItsFrontOnly) {
    SceneObject& floor = MeshFloor("road");
    auto* collider = floor.GetComponent<engine::MeshCollider>();
    EXPECT_EQ(collider->Kind(), engine::ColliderKind::Mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 2}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    ExpectNear(hit.point, {1, 0, 2}, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0}, 1e-5f);
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast({2, 5, -1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.triangleIndex, 1);
    EXPECT_FALSE(Physics::Raycast({1, -5, 2}, {0, 1, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({6, 5, 0}, {0, -1, 0}, hit));
}

// Rays meet static meshes outside Bullet; they must still see each mesh as it is at the time of the ray.
TEST_F(PhysicsTest, RaysMeetAStaticMeshAsItIsNow) {
    SceneObject& floor = MeshFloor("road");
    floor.SetLayer(LayerA);
    const auto hitAt = [](const Vector3& origin) {
        RaycastHit hit;
        // -100 stands for a miss; a ray of length 20 from y = 5 ends at -15, so no real hit can
        // give that value.
        return Physics::Raycast(origin, {0, -1, 0}, hit, 20.0f) ? hit.point.y : -100.0f;
    };
    EXPECT_NEAR(hitAt({1, 5, 1}), 0.0f, 1e-5f);
    floor.GetTransform().SetPosition({0, 2, 0});
    EXPECT_NEAR(hitAt({1, 5, 1}), 2.0f, 1e-5f) << "moved";
    floor.GetTransform().SetLocalScale({0.1f, 1, 0.1f});
    EXPECT_EQ(hitAt({1, 5, 1}), -100.0f) << "shrunk under the ray";
    floor.GetTransform().SetLocalScale({1, 1, 1});
    floor.GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 180));
    EXPECT_EQ(hitAt({1, 5, 1}), -100.0f) << "turned over, its back faces the ray";
    floor.GetTransform().SetRotation(engine::Quaternion::Identity());
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 20.0f, LayerMask::Bit(LayerB)));
    floor.SetLayer(LayerB);
    EXPECT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 20.0f, LayerMask::Bit(LayerB))) << "its new layer";
    auto* collider = floor.GetComponent<engine::MeshCollider>();
    collider->SetEnabled(false);
    EXPECT_EQ(hitAt({1, 5, 1}), -100.0f) << "disabled";
    collider->SetEnabled(true);
    // The floor is on LayerB now, which the default mask includes, so the trigger setting alone
    // decides the next two rays.
    collider->SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 20.0f, Physics::DefaultRaycastLayers,
                                  QueryTriggerInteraction::Ignore))
        << "a trigger, and triggers ignored";
    EXPECT_TRUE(Physics::Raycast({1, 5, 1}, {0, -1, 0}, hit, 20.0f, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    engine::DestroyNow(&floor);
    EXPECT_EQ(hitAt({1, 5, 1}), -100.0f) << "destroyed";
}

// A ray with room for several hits gets every mesh it passes, among the other colliders, nearest first.
TEST_F(PhysicsTest, ARayListsStackedMeshesAmongOtherColliders) {
    MeshFloor("low");
    MeshFloor("high").GetTransform().SetPosition({0, 1, 0});
    StaticBox("box", {1, 0.5f, 1}, {0.2f, 0.2f, 0.2f});
    RaycastHit hits[4];
    ASSERT_EQ(Physics::Raycast(Ray({1, 5, 1}, {0, -1, 0}), hits, 4), 3);
    EXPECT_EQ(hits[0].sceneObject->Name(), "high");
    EXPECT_EQ(hits[1].sceneObject->Name(), "box");
    EXPECT_EQ(hits[2].sceneObject->Name(), "low");
    EXPECT_NEAR(hits[2].distance, 5.0f, 1e-5f);
    // With a single slot the high floor, at distance 4, must win over the box at 4.4 whichever of
    // the two is found first.
    ASSERT_EQ(Physics::Raycast(Ray({1, 5, 1}, {0, -1, 0}), hits, 1), 1);
    EXPECT_EQ(hits[0].sceneObject->Name(), "high");
}

TEST_F(PhysicsTest, ABodyRestsOnATriangleMesh) {
    MeshFloor("road");
    RigidBody& box = DynamicBox("crate", {0, 2, 0});
    // The box falls 1.5 before touching, then has the rest of the 120 steps to settle with its
    // centre half a side above the floor. Unlike the rays, the contact goes through Bullet, so it
    // shows that the mesh is present there too.
    Steps(120);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, BrokenMeshDataIsRefused) {
    auto& mesh = SceneObject::Create("road").AddComponent<engine::MeshCollider>();
    // Refused in turn: an index past the last vertex, a count that is not a multiple of three and
    // a coordinate that is not finite. The collider is left without triangles, so the ray below
    // finds nothing.
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}));
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}));
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, Physics::Infinity}}, {0, 1, 2}));
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_FALSE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}));
    // The last two vertices are swapped against the refused data so that the triangle faces up,
    // towards the ray.
    EXPECT_TRUE(mesh.SetMesh({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_TRUE(Physics::Raycast({0.2f, 1, 0.2f}, {0, -1, 0}));
}

TEST_F(PhysicsTest, AChildColliderHitReportsItsBody) {
    SceneObject& car = SceneObject::Create("car");
    car.GetTransform().SetPosition({0, 0, 5});
    SceneObject& bumper = SceneObject::Create("bumper");
    bumper.SetTag("Player");
    bumper.GetTransform().SetParent(&car.GetTransform());
    bumper.GetTransform().SetLocalPosition({0, 0, -1});
    auto& collider = bumper.AddComponent<engine::BoxCollider>();
    auto& body = car.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_EQ(hit.rigidBody, &body);
    // Transform and body name the car, while collider and sceneObject name the part that was
    // struck, so a tag is looked up on the child.
    EXPECT_EQ(hit.transform, &car.GetTransform());
    EXPECT_EQ(hit.sceneObject, &bumper);
    EXPECT_TRUE(hit.sceneObject->HasTag("Player"));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(PhysicsTest, ASphereCastStopsWhereTheBallFirstTouches) {
    StaticBox("wall", {0, 0, 4}, {4, 4, 1}, LayerA);
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit));
    // The distance is how far the ball's centre travels, 3.5 - 0.5 = 3, while the point lies on
    // the wall at 3.5.
    EXPECT_NEAR(hit.distance, 3.0f, 2e-3f);
    ExpectNear(hit.point, {0, 0, 3.5f}, 2e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    EXPECT_EQ(hit.sceneObject->Name(), "wall");
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 2.9f));
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 10, LayerMask::Bit(LayerB)));
    // A ball passing beside a ray's line still touches the edge.
    ASSERT_TRUE(Physics::SphereCast({2.3f, 0, 0}, 0.5f, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({2.3f, 0, 0}, {0, 0, 1}));
}

TEST_F(PhysicsTest, ChecksAndOverlapsFindWhatIsInsideTheShape) {
    StaticBox("a", {0, 0, 0}, Vector3::One(), LayerA);
    StaticBox("b", {3, 0, 0}, Vector3::One(), LayerB);
    // The box's top is at 0.5: a ball at 0.9 reaches down to 0.4, one at 1.1 stops at 0.6.
    EXPECT_TRUE(Physics::CheckSphere({0, 0.9f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({0, 1.1f, 0}, 0.5f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f, LayerMask::Bit(LayerB)));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, -1));
    // The segment runs 1.5 above the tops of the boxes, so radius 1.6 reaches them and 1.4 does
    // not. The later segment lies between the boxes, 0.5 from either.
    EXPECT_TRUE(Physics::CheckCapsule({0, 2, 0}, {3, 2, 0}, 1.6f));
    EXPECT_FALSE(Physics::CheckCapsule({0, 2, 0}, {3, 2, 0}, 1.4f));
    EXPECT_FALSE(Physics::CheckCapsule({1, 0, 0}, {2, 0, 0}, 0.4f));
    EXPECT_TRUE(Physics::CheckCapsule({1, 0, 0}, {2, 0, 0}, 0.6f, LayerMask::Bit(LayerB)));

    auto names = [](const std::vector<Collider*>& colliders) {
        std::vector<std::string> found;
        for (Collider* collider : colliders) {
            found.push_back(collider->GetSceneObject().Name());
        }
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    // The sphere's centre is 1.0 from either box, so a radius of 2 finds both and 0.9 neither.
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 2)), (Names{"a", "b"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 2, LayerMask::Bit(LayerA))), (Names{"a"}));
    EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.9f)), Names{});
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (Names{"a"})); // inside counts
}

TEST_F(PhysicsTest, OverlapsListEveryColliderOfABodyOnce) {
    RigidBody& body = DynamicBox("car", {0, 0, 0});
    body.SetUseGravity(false);
    SceneObject& roof = SceneObject::Create("roof");
    roof.GetTransform().SetParent(&body.GetTransform());
    roof.GetTransform().SetLocalPosition({0, 1, 0});
    roof.AddComponent<engine::SphereCollider>();
    // The query's centre is on the box's top face and 0.5 below the roof's centre, so both
    // colliders overlap it. One body owns both, but the list has to hold them separately.
    const auto found = Physics::OverlapSphere({0, 0.5f, 0}, 1);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0], found[1]);
    for (Collider* collider : found) {
        EXPECT_EQ(collider->AttachedRigidBody(), &body);
    }
}

TEST_F(PhysicsTest, BoundsAreTheColliderInTheWorld) {
    SceneObject& object = SceneObject::Create("crate");
    object.GetTransform().SetPosition({0, 5, 0});
    object.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetCenter({1, 0, 0});
    box.SetSize({2, 2, 2});
    const engine::Bounds bounds = box.GetBounds();
    // Scale applies to the offset and the size: x is 1 * 2 = 2 and the half size is 1 * 2 = 2.
    ExpectNear(bounds.center, {2, 5, 0}, 1e-4f);
    ExpectNear(bounds.extents, {2, 2, 2}, 1e-4f);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetBounds().extents, Vector3::Zero());
    EXPECT_FALSE(Physics::CheckSphere({2, 5, 0}, 0.5f));
}

} // namespace
} // namespace physics_test
