/*
 * Turns the difference in how far two wheels hang out into opposite forces on the car's body.
 * OnCreate looks the wheels up by the names Deserialize stored, so the data has to be read first.
 * Step then reads the wheels' last ray hits and applies the forces, and OnFixedUpdate calls it
 * only when no car does.
 */
#include "cars/wheels/AntiRollBar.h"

#include "cars/controller/CarController.h"
#include "cars/wheels/Wheel.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace Module::Cars {

namespace {

// How far the wheel hangs out, 0 (compressed to its tyre) to 1 (full travel or in the air).
float Travel(const Wheel& wheel) {
    if (!wheel.isGrounded || wheel.suspensionDistance == 0.0f) {
        return 1.0f;
    }
    // With a radius of 0.3, a suspension of 0.2 and the ground 0.4 below the wheel's origin, this
    // gives (0.4 - 0.3) / 0.2 = 0.5.
    const float below = -wheel.Self().InverseTransformPoint(wheel.Hit().point).y;
    return (below - wheel.radius) / wheel.suspensionDistance;
}

Wheel* FindWheel(engine::Transform& root, const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    for (Wheel* wheel : root.GetSceneObject().FindAllInChildren<Wheel>(true)) {
        if (wheel->GetSceneObject().Name() == name) {
            return wheel;
        }
    }
    return nullptr;
}

} // namespace

void AntiRollBar::OnCreate() {
    PlayerLoopMono::OnCreate();
    if (!WheelL) {
        WheelL = FindWheel(GetTransform(), wheelLName);
    }
    if (!WheelR) {
        WheelR = FindWheel(GetTransform(), wheelRName);
    }
    car = GetSceneObject().FindInParents<CarController>(true);
}

void AntiRollBar::OnFixedUpdate() {
    if (!car || !car->StepsWheels()) {
        Step();
    }
}

void AntiRollBar::Step() {
    Wheel* left = WheelL.Get();
    Wheel* right = WheelR.Get();
    if (!body) {
        body = GetSceneObject().GetComponent<engine::RigidBody>();
    }
    engine::RigidBody* pushed = body.Get();
    if (!left || !right || !pushed) {
        return;
    }
    // Travels of 1.0 and 0.6 with the default 5000 give 2000: the left side is pulled down and the
    // right pushed up. A wheel in the air gets no force, but its travel of 1 still counts for the
    // other.
    const float force = (Travel(*left) - Travel(*right)) * AntiRoll;
    if (left->isGrounded) {
        pushed->AddForceAtPosition(left->Self().Up() * -force, left->Self().Position());
    }
    if (right->isGrounded) {
        pushed->AddForceAtPosition(right->Self().Up() * force, right->Self().Position());
    }
}

void AntiRollBar::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    wheelLName = engine::JsonValue(data, "WheelL", wheelLName);
    wheelRName = engine::JsonValue(data, "WheelR", wheelRName);
    AntiRoll = engine::JsonValue(data, "AntiRoll", AntiRoll);
}

} // namespace Module::Cars
