/*
 * Tests transforms in a parent chain, above all that values they keep between calls never outlive
 * a change of pose. Chains with uneven scales are changed at several levels, and the answers are
 * compared with matrices, with an untouched twin chain, or with plain recursive formulas that keep
 * nothing. Most of these comparisons are bit for bit, so the order of floating-point operations in
 * the formulas matters as much as the mathematics. Snapshots, the change counter and zero scales
 * have tests of their own.
 */
#include "engine/core/Transform.h"
#include "engine/core/LocalSpace.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformSnapshot.h"
#include "engine/math/Matrix4x4.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// For results reached by different arithmetic, such as matrix against pose, where the last bits
// may differ.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public testing_support::EngineTest {
protected:
    // Three levels, each moved, turned and scaled unevenly.
    static Transform& Chain() {
        Transform* parent = nullptr;
        Transform* last = nullptr;
        // The values vary by level so that mixing up two levels shows: the top sits at (1, -2, 0)
        // with scale (1, 0.5, 2), the leaf at (3, -2, 1) with scale (3, 0.5, 1.4).
        for (int level = 0; level < 3; ++level) {
            Transform& node = SceneObject::Create("level").GetTransform();
            // False keeps the local pose, and the null parent of the first round makes that node
            // the root.
            node.SetParent(parent, false);
            node.SetLocalPosition({1.0f + level, -2.0f, 0.5f * level});
            node.SetLocalRotation(Quaternion::Euler(10.0f * level, 35.0f, -20.0f + 5.0f * level));
            node.SetLocalScale({1.0f + level, 0.5f, 2.0f - 0.3f * level});
            parent = last = &node;
        }
        // Hands out the leaf; callers reach the middle as Parent() and the top as
        // Parent()->Parent().
        return *last;
    }
    // Changes made to the top or middle of a chain, each of which moves the leaf.
    static std::vector<std::function<void(Transform& top, Transform& middle)>> ChainChanges() {
        // The changes take their transforms as arguments instead of capturing them, so the same
        // one can be applied to two separate chains.
        return {
            [](Transform& top, Transform&) {
                top.SetLocalPosition({3, 1, -2});
            },
            [](Transform& top, Transform&) { top.SetLocalRotation(Quaternion::Euler(0, 90, 5)); },
            [](Transform& top, Transform&) {
                top.SetLocalScale({2, 2, 0.5f});
            },
            [](Transform&, Transform& middle) {
                middle.SetPosition({-1, 4, 2});
            },
            [](Transform&, Transform& middle) { middle.SetRotation(Quaternion::Euler(30, 0, 0)); },
            [](Transform&, Transform& middle) {
                middle.Rotate({0, 15, 0});
            },
            [](Transform&, Transform& middle) {
                middle.SetLocalEulerAngles({5, 5, 5});
            },
            [](Transform&, Transform& middle) { middle.SetParent(nullptr); },
            [](Transform& top, Transform& middle) {
                Transform& other = SceneObject::Create("other").GetTransform();
                other.SetLocalPosition({0, 7, 0});
                // Cuts the leaf off from top, so the move of top on the next line must have no
                // effect on it.
                middle.SetParent(&other, false);
                top.SetLocalPosition({9, 9, 9});
            },
        };
    }
};

TEST_F(TransformTest, PointsAndVectorsAgreeWithTheMatrices) {
    const Transform& leaf = Chain();
    const engine::Matrix4x4 toWorld = leaf.LocalToWorldMatrix();
    const engine::Matrix4x4 toLocal = leaf.WorldToLocalMatrix();
    for (const Vector3& v : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 7), Vector3::Zero()}) {
        ExpectNear(leaf.TransformPoint(v), toWorld.MultiplyPoint3x4(v));
        ExpectNear(leaf.InverseTransformPoint(v), toLocal.MultiplyPoint3x4(v));
        // Vectors are turned and scaled but not moved, hence MultiplyVector here and
        // MultiplyPoint3x4 for points.
        ExpectNear(leaf.TransformVector(v), toWorld.MultiplyVector(v));
        ExpectNear(leaf.InverseTransformVector(v), toLocal.MultiplyVector(v));
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(v)), v);
    }
}

// The world values a transform answers, to compare bit for bit.
struct WorldValues {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    engine::Matrix4x4 matrix;
    Vector3 up;

    explicit WorldValues(const Transform& t)
        : position(t.Position()), rotation(t.Rotation()), scale(t.LossyScale()), matrix(t.LocalToWorldMatrix()),
          up(t.Up()) {}
    // Compares raw bytes, so 0 and -0 count as different. It also reads any padding, so a new
    // member must not leave gaps between the fields.
    bool operator==(const WorldValues& other) const { return std::memcmp(this, &other, sizeof(WorldValues)) == 0; }
};

TEST_F(TransformTest, KnownWorldPosesFollowEveryChangeUpTheChain) {
    // Each change made to the middle or top of the chain; the leaf's world values must then be those of a chain
    // that had the same change but was never asked before.
    const auto changes = ChainChanges();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Transform& asked = Chain();
        (void)WorldValues(asked);
        // The values of this chain have just been read, so anything it keeps is filled in and out
        // of date once the change is made.
        changes[i](*asked.Parent()->Parent(), *asked.Parent());
        Transform& fresh = Chain();
        changes[i](*fresh.Parent()->Parent(), *fresh.Parent());
        // Exact equality is fair because both chains go through the same arithmetic; a difference
        // means that the first one answered from an old value.
        EXPECT_TRUE(WorldValues(asked) == WorldValues(fresh)) << "change " << i;
    }
}

TEST_F(TransformTest, WorldChangesCountEveryChangeThatMovesTheLeaf) {
    const auto changes = ChainChanges();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        Transform& leaf = Chain();
        // The count is only compared for equality, here and below. No test asks by how much it
        // grows, so nobody should rely on steps of one.
        const std::uint64_t read = leaf.WorldChanges();
        EXPECT_EQ(leaf.WorldChanges(), read) << "reading changes nothing, change " << i;
        changes[i](*leaf.Parent()->Parent(), *leaf.Parent());
        const std::uint64_t changed = leaf.WorldChanges();
        EXPECT_NE(changed, read) << "change " << i;
        // Two more changes, the second made while nothing below the root has been asked since, count too.
        leaf.Root().Translate({0, 1, 0});
        // No count is read between the root's move and this one, so a change arriving on top of
        // one not yet seen must still register. When the change under test made the middle a root,
        // both moves hit that same transform.
        leaf.Parent()->SetLocalPosition({0, 0, 1});
        EXPECT_NE(leaf.WorldChanges(), changed) << "change " << i;
    }
}

TEST_F(TransformTest, WorldChangesStandWhileOnlyOtherBranchesMove) {
    Transform& leaf = Chain();
    Transform& sibling = SceneObject::Create("sibling").GetTransform();
    sibling.SetParent(leaf.Parent(), false);
    Transform& elsewhere = SceneObject::Create("elsewhere").GetTransform();
    const std::uint64_t read = leaf.WorldChanges();
    sibling.SetLocalPosition({1, 2, 3});
    sibling.SetLocalScale({2, 2, 2});
    // Hangs a new branch under the top. The leaf's own ancestors keep their poses, so gaining a
    // relative must not count as a change.
    elsewhere.SetParent(leaf.Parent()->Parent());
    elsewhere.SetRotation(Quaternion::Euler(0, 45, 0));
    (void)WorldValues(leaf);
    EXPECT_EQ(leaf.WorldChanges(), read);
}

TEST_F(TransformTest, ASnapshotAnswersAsItsTransformDidWhenItWasTaken) {
    Transform& leaf = Chain();
    // The zero on x makes the parent's scale impossible to invert, so the snapshot has to treat
    // that axis just as the live transform does.
    leaf.Parent()->SetLocalScale({0.0f, 1.5f, 0.5f});
    const std::vector<Vector3> points = {{1, 2, 3}, {-4, 0.5f, 7}, Vector3::Zero(), {1e3f, -2e2f, 0.25f}};
    std::vector<Vector3> taken;
    for (const Vector3& point : points) {
        taken.push_back(leaf.InverseTransformPoint(point));
    }
    const Vector3 position = leaf.Position();
    engine::TransformSnapshot snapshot;
    // Taken first from an unrelated transform, so the second Take must replace everything that the
    // first one stored.
    snapshot.Take(&SceneObject::Create("elsewhere").GetTransform());
    snapshot.Take(&leaf);
    // The parent's snapshot places the leaf where the leaf's own does.
    engine::TransformSnapshot parent;
    parent.Take(leaf.Parent());
    // Read before the changes below, because the parent's snapshot describes the old pose and
    // needs the leaf's old local position to go with it.
    const Vector3 leafLocal = leaf.LocalPosition();
    // From here each level of the chain is altered and the parent is detached, so a snapshot that
    // still looked at the live transforms would answer differently.
    leaf.SetLocalRotation(Quaternion::Euler(0, 90, 0));
    leaf.Parent()->SetLocalScale({1, 1, 1});
    leaf.Parent()->Parent()->SetLocalPosition({7, 7, 7});
    leaf.Parent()->SetParent(nullptr);
    EXPECT_EQ(snapshot.Position(), position);
    EXPECT_EQ(parent.TransformPoint(leafLocal), position);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(snapshot.InverseTransformPoint(points[i]), taken[i]) << i;
    }
}

// The maps as the chain of local poses gives them, worked out afresh each time.

Vector3 PlainTransformPoint(const Transform& t, const Vector3& local) {
    // Scale first, then turn, then move. The result is in the parent's space and is passed upward
    // until a transform without a parent is reached.
    const Vector3 inParent = t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), local);
    return t.Parent() ? PlainTransformPoint(*t.Parent(), inParent) : inParent;
}

Vector3 PlainInverseTransformPoint(const Transform& t, const Vector3& world) {
    // Runs the other way round: the recursion goes up first, so the root's pose is undone first
    // and this transform's own last.
    const Vector3 inParent = t.Parent() ? PlainInverseTransformPoint(*t.Parent(), world) : world;
    return engine::local_space::PointFromParent(t.LocalPosition(), t.LocalRotation(), t.LocalScale(), inParent);
}

Vector3 PlainInverseTransformVector(const Transform& t, const Vector3& world) {
    const Vector3 inParent = t.Parent() ? PlainInverseTransformVector(*t.Parent(), world) : world;
    // Undoes the turn before the scale, the reverse of the forward order, and leaves out the
    // position because a vector has none.
    return engine::local_space::Unscale(Quaternion::Inverse(t.LocalRotation()) * inParent, t.LocalScale());
}

Vector3 PlainPosition(const Transform& t) {
    // A transform's own turn and scale do not affect where it sits, so the mapping starts at its
    // parent.
    return t.Parent() ? PlainTransformPoint(*t.Parent(), t.LocalPosition()) : t.LocalPosition();
}

template <typename T> bool SameBits(const T& a, const T& b) {
    // Stricter than ==, which would let 0 pass for -0. T should be a plain value without padding,
    // as its bytes are compared directly.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(TransformTest, KeptValuesAnswerAsThePlainChain) {
    // Each change is made after every value was asked for, so that a kept inverse, scale flag or world position that
    // outlived its pose would answer for the old one.
    Transform& leaf = Chain();
    Transform& middle = *leaf.Parent();
    Transform& top = *middle.Parent();
    Transform& child = SceneObject::Create("child").GetTransform();
    child.SetParent(&leaf, false);
    // The changes add up: each one acts on the state left by those before it. The three that set a
    // scale to one take the chain from uneven scales to none at all, and the next brings an uneven
    // one back in the middle.
    const std::vector<std::function<void()>> changes = {
        [] {},
        [&] { middle.SetLocalRotation(Quaternion::Euler(5, -40, 12)); },
        [&] { middle.SetRotation(Quaternion::Euler(-8, 70, 3)); },
        [&] { top.SetLocalScale(Vector3::One()); },
        [&] { middle.SetLocalScale(Vector3::One()); },
        [&] { leaf.SetLocalScale(Vector3::One()); },
        [&] {
            middle.SetLocalScale({1, 1, 3});
        },
        [&] {
            top.SetLocalEulerAngles({20, 10, -30});
        },
        [&] {
            leaf.Rotate({0, 25, 0});
        },
        [&] { leaf.SetParent(nullptr); },
        [&] { leaf.SetParent(&top, true); },
        [&] {
            // By now the leaf has been detached and put directly under top, so middle is a side
            // branch and its later changes no longer reach the leaf.
            top.SetPositionAndRotation({4, -1, 2}, Quaternion::Euler(0, 45, 0));
        },
        // A turn keeps the turned transform's world position; a move above it right after must still reach it.
        [&] {
            middle.SetLocalRotation(Quaternion::Euler(0, 10, 0));
            top.SetLocalPosition({1, 2, 3});
        },
        [&] {
            leaf.SetRotation(Quaternion::Euler(3, 2, 1));
            middle.SetLocalEulerAngles({0, -60, 20});
        },
        [&] {
            // The position read between the two turns makes the leaf keep a fresh value, which the
            // second turn has to discard again.
            top.SetLocalRotation(Quaternion::Euler(40, 0, 0));
            (void)leaf.Position();
            top.SetLocalRotation(Quaternion::Euler(0, 0, 40));
        },
    };
    const Vector3 point(3, -2, 5);
    const Quaternion turn = Quaternion::Euler(15, 30, 45);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        // The first round may have to work the values out after the change, and the second can
        // answer from what was kept; both must match the plain formulas.
        for (int asked = 0; asked < 2; ++asked) {
            for (const Transform* t : {&top, &middle, &leaf, &child}) {
                EXPECT_TRUE(SameBits(t->Position(), PlainPosition(*t))) << "change " << i;
            }
            EXPECT_TRUE(SameBits(leaf.TransformPoint(point), PlainTransformPoint(leaf, point))) << "change " << i;
            EXPECT_TRUE(SameBits(leaf.InverseTransformPoint(point), PlainInverseTransformPoint(leaf, point)))
                << "change " << i;
            EXPECT_TRUE(SameBits(leaf.InverseTransformVector(point), PlainInverseTransformVector(leaf, point)))
                << "change " << i;
            // A direction ignores scale as well as position, so only the inverse of the world
            // rotation applies.
            EXPECT_TRUE(SameBits(leaf.InverseTransformDirection(point), Quaternion::Inverse(leaf.Rotation()) * point))
                << "change " << i;
            // Setting a world rotation makes the child derive its local one from the leaf's
            // inverse rotation, which would expose a stale inverse. The child has no children, so
            // this disturbs none of the other values checked.
            child.SetRotation(turn);
            EXPECT_TRUE(SameBits(child.LocalRotation(), Quaternion::Inverse(leaf.Rotation()) * turn)) << "change " << i;
        }
    }
}

TEST_F(TransformTest, DeepChainsAnswerAsThePlainChain) {
    // A point placed level by level in a loop and taken back level by level from the root, at every depth.
    Transform* parent = nullptr;
    // Keeps each node, so that chains of every length from 1 to 40 are tested and not just the
    // deepest.
    std::vector<const Transform*> levels;
    for (int level = 0; level < 40; ++level) {
        Transform& node = SceneObject::Create("level").GetTransform();
        node.SetParent(parent, false);
        node.SetLocalPosition({0.5f * level, -1.0f, 0.25f});
        node.SetLocalRotation(Quaternion::Euler(3.0f * level, 7.0f, -2.0f * level));
        // Levels 0, 3, 6 and so on up to 39 are scaled and the others are exactly one, so the walk
        // meets both kinds in one chain.
        node.SetLocalScale(level % 3 == 0 ? Vector3(1.1f, 0.9f, 1.0f) : Vector3::One());
        levels.push_back(parent = &node);
    }
    const Vector3 point(3, -2, 5);
    for (const Transform* t : levels) {
        // Bit equality over 40 levels demands the same operations in the same order as the
        // recursion; merging levels into a combined pose would round differently.
        EXPECT_TRUE(SameBits(t->TransformPoint(point), PlainTransformPoint(*t, point)));
        EXPECT_TRUE(SameBits(t->InverseTransformPoint(point), PlainInverseTransformPoint(*t, point)));
    }
}

TEST_F(TransformTest, AZeroScaleMapsBackToZeroOnItsAxis) {
    Transform& flat = SceneObject::Create("flat").GetTransform();
    flat.SetLocalScale({2, 0, 1});
    // 4 / 2 = 2 and 6 / 1 = 6, while y gives 0 where a division by its zero scale would give
    // infinity.
    ExpectNear(flat.InverseTransformPoint({4, 5, 6}), {2, 0, 6});
    // The transform sits at the origin without a turn, so the vector gives the same numbers as the
    // point.
    ExpectNear(flat.InverseTransformVector({4, 5, 6}), {2, 0, 6});
}

} // namespace
