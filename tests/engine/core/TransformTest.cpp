#include "engine/core/Transform.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Matrix4x4.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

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
        for (int level = 0; level < 3; ++level) {
            Transform& node = SceneObject::Create("level").GetTransform();
            node.SetParent(parent, false);
            node.SetLocalPosition({1.0f + level, -2.0f, 0.5f * level});
            node.SetLocalRotation(Quaternion::Euler(10.0f * level, 35.0f, -20.0f + 5.0f * level));
            node.SetLocalScale({1.0f + level, 0.5f, 2.0f - 0.3f * level});
            parent = last = &node;
        }
        return *last;
    }
};

TEST_F(TransformTest, PointsAndVectorsAgreeWithTheMatrices) {
    const Transform& leaf = Chain();
    const engine::Matrix4x4 toWorld = leaf.LocalToWorldMatrix();
    const engine::Matrix4x4 toLocal = leaf.WorldToLocalMatrix();
    for (const Vector3& v : {Vector3(1, 2, 3), Vector3(-4, 0.5f, 7), Vector3::Zero()}) {
        ExpectNear(leaf.TransformPoint(v), toWorld.MultiplyPoint3x4(v));
        ExpectNear(leaf.InverseTransformPoint(v), toLocal.MultiplyPoint3x4(v));
        ExpectNear(leaf.TransformVector(v), toWorld.MultiplyVector(v));
        ExpectNear(leaf.InverseTransformVector(v), toLocal.MultiplyVector(v));
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(v)), v);
    }
}

TEST_F(TransformTest, AZeroScaleMapsBackToZeroOnItsAxis) {
    Transform& flat = SceneObject::Create("flat").GetTransform();
    flat.SetLocalScale({2, 0, 1});
    ExpectNear(flat.InverseTransformPoint({4, 5, 6}), {2, 0, 6});
    ExpectNear(flat.InverseTransformVector({4, 5, 6}), {2, 0, 6});
}

} // namespace
