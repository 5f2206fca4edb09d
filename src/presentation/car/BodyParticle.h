#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Object.h"
#include "presentation/car/CarParticle.h"
#include "presentation/car/CarParticleFrame.h"

#include <memory>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

namespace Module::Core {
class RoadSettings;
}

namespace Module::Cars {

// The dust plume behind a car's body: its start speed, colour range, forces and sinking follow the car's speed,
// slide and surface, and it moves the car's dust pivot back and sideways with them.
// Data: {"forceModuleEnabled", "velocityModuleEnabled", "sizeModuleEnabled"}.
class BodyParticle : public CarParticle {
public:
    static constexpr const char* TypeName = "BodyParticle";

    // Which parts are steered; the first two fall to false when the template's module is off.
    bool forceModuleEnabled = true;
    bool velocityModuleEnabled = true;
    bool sizeModuleEnabled = true;
    RoadTag roadTag = RoadTag::Road;

    void Set(CarController& car);
    // The same without a car: the plume under the pivot it moves.
    void Attach(engine::Transform* dustPivot);

    bool CanPlay() const override;
    // One frame's steering on the surface's settings.
    void Steer(const CarParticleFrame& frame, const Core::RoadSettings& road, float deltaTime);

    void OnUpdate(float deltaTime) override;

    void Deserialize(const engine::Json& data) override;

private:
    void FadeOut();
    void UpdateForce(const CarParticleFrame& frame);
    void UpdateSpeed(const CarParticleFrame& frame);
    void UpdateVelocity(const CarParticleFrame& frame);
    void UpdateColor(const CarParticleFrame& frame, const Core::RoadSettings& road);
    void MovePivot(const CarParticleFrame& frame);

    CarController* car = nullptr;
    const Visuals* visuals = nullptr;
    engine::Ref<engine::Transform> pivot;
    std::shared_ptr<const Core::RoadSettings> roadSettings;
    bool bodyParticlesOn = false;
    float deltaTime = 0.02f;
    // The template's start speed.
    float size = 0.0f;
    float orgPosZ = 0.0f;
    float farPosZ = -1.0f;
};

} // namespace Module::Cars
