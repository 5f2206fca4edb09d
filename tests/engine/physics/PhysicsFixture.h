#pragma once

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace physics_test {

using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;

// A booted engine with helpers for small physics scenes.
class PhysicsTest : public testing_support::EngineTest {
protected:
    // A static box, its top face at position.y + size.y / 2.
    static SceneObject& StaticBox(const char* name, const Vector3& position, const Vector3& size, int layer = 0) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        return object;
    }
    static SceneObject& Ground(int layer = 0) { return StaticBox("ground", {0, -0.5f, 0}, {40, 1, 40}, layer); }

    // A dynamic unit box of the given mass.
    static engine::RigidBody& DynamicBox(const char* name, const Vector3& position, float mass = 1.0f, int layer = 0) {
        SceneObject& object = SceneObject::Create(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(position);
        object.AddComponent<engine::BoxCollider>();
        auto& body = object.AddComponent<engine::RigidBody>();
        body.SetMass(mass);
        return body;
    }

    // A body free of gravity and drag, for exact motion checks.
    static engine::RigidBody& FreeBody(const char* name, const Vector3& position) {
        engine::RigidBody& body = DynamicBox(name, position);
        body.SetUseGravity(false);
        body.SetAngularDrag(0.0f);
        return body;
    }

    // Steps the fixed step exactly n times through the frame loop.
    static void Steps(int count) { RunFrames(count, engine::Time::FixedDeltaTime()); }
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

} // namespace physics_test
