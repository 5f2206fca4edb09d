/*
 * Checks that changes made to transforms and colliders between physics steps reach Bullet at the
 * next PhysicsWorld::SyncTransforms call. A table row pairs a change with the world box expected
 * afterwards; the parameterised tests build a scene, step it, apply the change, sync once and
 * compare the collider's reported bounds. Stepping before the change matters: without it the first
 * sync would place the collider anyway and hide a missed change. One table runs against a static
 * box under a holder, the other against a collider below a body.
 */
#include "PhysicsFixture.h"

#include "engine/physics/PhysicsWorld.h"

#include <cctype>
#include <functional>
#include <string>

namespace physics_test {
namespace {

using engine::BoxCollider;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Transform;

// A change made between syncs and where the collider's box must be in Bullet after the next sync (no extents: out
// of the world).
struct SyncCase {
    const char* name;
    std::function<void(BoxCollider& box, Transform& holder)> change;
    // World position for the static cases, but an offset from the body's place before the change
    // for the body cases. It is not compared when the extents are zero.
    Vector3 center;
    Vector3 extents;
};

void ExpectBounds(const engine::Collider& collider, const SyncCase& c) {
    const engine::Bounds bounds = collider.GetBounds();
    if (c.extents == Vector3::Zero()) {
        EXPECT_EQ(bounds.extents, Vector3::Zero()) << c.name;
        return;
    }
    ExpectNear(bounds.center, c.center, 1e-4f);
    ExpectNear(bounds.extents, c.extents, 1e-4f);
}

// A unit box at z = 5 below a holder at the origin; the world has synced it and stepped, so that nothing looks
// changed when the case makes its change.
class StaticSyncTest : public PhysicsTest, public testing::WithParamInterface<SyncCase> {};

TEST_P(StaticSyncTest, TheNextSyncPutsTheStaticColliderWhereItNowIs) {
    const SyncCase& c = GetParam();
    Transform& holder = SceneObject::Create("holder").GetTransform();
    SceneObject& object = StaticBox("box", {0, 0, 5}, Vector3::One());
    object.GetTransform().SetParent(&holder);
    Steps(2);
    auto& box = *object.GetComponent<BoxCollider>();
    ASSERT_NEAR(box.GetBounds().center.z, 5.0f, 1e-4f);
    c.change(box, holder);
    PhysicsWorld::Instance()->SyncTransforms();
    ExpectBounds(box, c);
    // And a step later, with the world's own syncs in between, it is still there.
    Steps(2);
    ExpectBounds(box, c);
}

// Half the size of a unit box, as bounds store half sizes. It has to stand above the case tables,
// which copy it while the file's globals are initialised from top to bottom.
const Vector3 Half = Vector3::One() * 0.5f;

std::string CaseName(const testing::TestParamInfo<SyncCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // GoogleTest accepts letters, digits and underscores in these names, so "holder moved"
        // becomes holder_moved. The cast is needed because std::isalnum is undefined for a
        // negative char. Names in one table must still differ after the replacement.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    }
    return name;
}

const SyncCase StaticCases[] = {
    SyncCase{"teleported",
             [](BoxCollider& box, Transform&) {
                 box.GetTransform().SetPosition({0, 0, 8});
             },
             {0, 0, 8},
             Half},
    SyncCase{"holder moved",
             [](BoxCollider&, Transform& holder) {
                 holder.SetPosition({0, 2, 0});
             },
             {0, 2, 5},
             Half},
    SyncCase{"holder turned",
             [](BoxCollider&, Transform& holder) { holder.SetRotation(Quaternion::Euler(0, 180, 0)); },
             {0, 0, -5},
             Half},
    SyncCase{"holder scaled",
             [](BoxCollider&, Transform& holder) {
                 // Scaling the holder stretches the child's offset as well as its size: z goes
                 // from 5 to 5 * 2 = 10 and the half depth from 0.5 to 1.
                 holder.SetLocalScale({1, 1, 2});
             },
             {0, 0, 10},
             {0.5f, 0.5f, 1}},
    SyncCase{"scaled",
             [](BoxCollider& box, Transform&) {
                 box.GetTransform().SetLocalScale({3, 1, 1});
             },
             {0, 0, 5},
             {1.5f, 0.5f, 0.5f}},
    SyncCase{"resized",
             [](BoxCollider& box, Transform&) {
                 box.SetSize({1, 4, 1});
             },
             {0, 0, 5},
             {0.5f, 2, 0.5f}},
    SyncCase{"recentred",
             [](BoxCollider& box, Transform&) {
                 box.SetCenter({1, 0, 0});
             },
             {1, 0, 5},
             Half},
    SyncCase{"moved to another parent",
             [](BoxCollider& box, Transform&) {
                 Transform& other = SceneObject::Create("other").GetTransform();
                 other.SetPosition({0, 3, 0});
                 // Passing false keeps the local position (0, 0, 5), which below the new parent
                 // lands at (0, 3, 5). Keeping the world position instead would leave the box in
                 // place and show nothing.
                 box.GetTransform().SetParent(&other, false);
             },
             {0, 3, 5},
             Half},
    SyncCase{"switched off", [](BoxCollider& box, Transform&) { box.GetSceneObject().SetActive(false); }, {}, {}},
    SyncCase{"holder switched off",
             [](BoxCollider&, Transform& holder) { holder.GetSceneObject().SetActive(false); },
             {},
             {}},
    SyncCase{"moved while off",
             [](BoxCollider& box, Transform& holder) {
                 // The move happens while the collider is out of the world, so coming back must
                 // use the holder's new position and not the one it left with: 2 on x plus the
                 // box's local z of 5.
                 holder.GetSceneObject().SetActive(false);
                 holder.SetPosition({2, 0, 0});
                 holder.GetSceneObject().SetActive(true);
             },
             {2, 0, 5},
             Half},
    SyncCase{"holder moved twice, unread between",
             [](BoxCollider&, Transform& holder) {
                 holder.SetPosition({0, 1, 0});
                 holder.SetPosition({0, 0, 1});
             },
             {0, 0, 6},
             Half}};

INSTANTIATE_TEST_SUITE_P(Changes, StaticSyncTest, testing::ValuesIn(StaticCases), CaseName);

// The same changes on a body's collider, which sits on a child of the body's object: made between steps, which
// move the body, they must reach Bullet at the next sync.
class BodySyncTest : public PhysicsTest, public testing::WithParamInterface<SyncCase> {};

TEST_P(BodySyncTest, TheNextSyncPutsTheBodysColliderWhereItNowIs) {
    const SyncCase& c = GetParam();
    SceneObject& car = SceneObject::Create("body");
    SceneObject& shell = SceneObject::Create("shell");
    shell.GetTransform().SetParent(&car.GetTransform(), false);
    shell.GetTransform().SetLocalPosition({0, 0, 5});
    auto& box = shell.AddComponent<BoxCollider>();
    auto& body = car.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    // With gravity off, this velocity alone moves the body, so the case starts from a pose that
    // came from the simulation and not from the test. The stop and the extra step then leave it at
    // rest.
    body.SetVelocity({0, 1, 0});
    Steps(3);
    body.SetVelocity(Vector3::Zero());
    Steps(1);
    // Taken before the change, so that a teleport is measured against the old place: 5 + 2 = 7 on
    // z.
    const Vector3 start = body.GetTransform().Position();
    ASSERT_GT(start.y, 0.0f);
    ASSERT_NEAR(box.GetBounds().center.z, 5.0f, 1e-4f);
    c.change(box, body.GetTransform());
    PhysicsWorld::Instance()->SyncTransforms();
    ExpectBounds(box, {c.name, {}, c.center + start, c.extents});
}

const SyncCase BodyCases[] = {
    SyncCase{"shell moved",
             [](BoxCollider& box, Transform&) {
                 box.GetTransform().SetLocalPosition({0, 0, 7});
             },
             {0, 0, 7},
             Half},
    SyncCase{"shell turned",
             [](BoxCollider& box, Transform&) {
                 // A quarter turn of a cube would give the same bounds, so the box is made 3 tall
                 // as well; the turn about z then swaps the half sizes 0.5 and 1.5 on x and y.
                 box.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
                 box.SetSize({1, 3, 1});
             },
             {0, 0, 5},
             {1.5f, 0.5f, 0.5f}},
    SyncCase{"shell scaled",
             [](BoxCollider& box, Transform&) {
                 box.GetTransform().SetLocalScale({1, 2, 1});
             },
             {0, 0, 5},
             {0.5f, 1, 0.5f}},
    SyncCase{"resized",
             [](BoxCollider& box, Transform&) {
                 box.SetSize({2, 1, 1});
             },
             {0, 0, 5},
             {1, 0.5f, 0.5f}},
    SyncCase{"body teleported",
             [](BoxCollider&, Transform& body) {
                 body.Translate({0, 0, 2}, engine::Space::World);
             },
             {0, 0, 7},
             Half},
    SyncCase{"body scaled",
             [](BoxCollider&, Transform& body) {
                 body.SetLocalScale({1, 1, 2});
             },
             {0, 0, 10},
             {0.5f, 0.5f, 1}},
    SyncCase{
        "shell switched off", [](BoxCollider& box, Transform&) { box.GetSceneObject().SetActive(false); }, {}, {}}};

INSTANTIATE_TEST_SUITE_P(Changes, BodySyncTest, testing::ValuesIn(BodyCases), CaseName);

// A sync that rebuilds one collider reorders the world's list while it walks it; the colliders after it are
// still synced by the same pass.
TEST_F(PhysicsTest, ASyncThatRebuildsAColliderStillSyncsTheOthers) {
    SceneObject& first = StaticBox("first", {0, 0, 5}, Vector3::One());
    SceneObject& second = StaticBox("second", {3, 0, 5}, Vector3::One());
    SceneObject& third = StaticBox("third", {6, 0, 5}, Vector3::One());
    Steps(2);
    // The rebuilt box is the one created between two that merely move, which gives the pass work
    // on both sides of it. Its half size becomes 0.5 * 2 = 1.
    second.GetTransform().SetLocalScale({2, 2, 2});
    first.GetTransform().SetPosition({0, 1, 5});
    third.GetTransform().SetPosition({6, 1, 5});
    PhysicsWorld::Instance()->SyncTransforms();
    ExpectNear(first.GetComponent<BoxCollider>()->GetBounds().center, {0, 1, 5}, 1e-4f);
    ExpectNear(second.GetComponent<BoxCollider>()->GetBounds().extents, {1, 1, 1}, 1e-4f);
    ExpectNear(third.GetComponent<BoxCollider>()->GetBounds().center, {6, 1, 5}, 1e-4f);
}

} // namespace
} // namespace physics_test
