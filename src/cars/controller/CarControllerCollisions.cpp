// The car's contacts with other cars and barriers, and its recovery onto the racing line.

#include "cars/controller/CarController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "foundation/constants/Layers.h"

namespace Module::Cars {

namespace {

// After a recovery the car passes through other cars until none is this near at a check.
constexpr float IgnoreCollisionRadius = 2.0f;
constexpr float IgnoreCollisionCheckSeconds = 2.0f;

} // namespace

void CarController::SetIgnoreCollision(bool ignore) {
    if (!carCollider) {
        return;
    }
    const int layer = ignore       ? Core::Layers::IgnoreCarCollision()
                      : IsPlayer() ? Core::Layers::Player()
                                   : Core::Layers::AI();
    carCollider->GetGameObject().SetLayer(layer);
}

bool CarController::CollisionTimeout() const {
    return lastCollision + 1.0f < static_cast<float>(engine::Time::GameTime());
}

void CarController::CheckRecovery() {}

void CarController::CheckIgnoreCollision() {
    if (_state != RaceState::Started && _state != RaceState::OutOfDriftZone) {
        ignoreCollisionTimer = 0.0f;
        SetIgnoreCollision(false);
        return;
    }
    if (IsRecovering()) {
        ignoreCollisionTimer = 0.0f;
        SetIgnoreCollision(true);
        return;
    }
    if (!carCollider || carCollider->GetGameObject().Layer() != Core::Layers::IgnoreCarCollision()) {
        return;
    }
    ignoreCollisionTimer += deltaTime;
    if (ignoreCollisionTimer <= IgnoreCollisionCheckSeconds) {
        return;
    }
    ignoreCollisionTimer = 0.0f;
    if (engine::Physics::OverlapSphere(GetTransform().Position(), IgnoreCollisionRadius, Core::Layers::CarLayers())
            .empty()) {
        SetIgnoreCollision(false);
    }
}

} // namespace Module::Cars
