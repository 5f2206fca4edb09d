#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "presentation/car/CarParticle.h"
#include "presentation/car/CarParticleFrame.h"

#include <set>

namespace engine {
class ParticleSystem;
}

namespace Module::Core {
class RoadSettings;
}

namespace Module::Cars {

class Wheel;

// The spray a rear wheel throws in the colour of the surface it runs on, on the surfaces that share its template.
// Data: {"skidBased", "manualRevYForce"}.
class TireParticle : public CarParticle {
public:
    static constexpr const char* TypeName = "TireParticle";

    // Emits only while the wheel skids.
    bool skidBased = false;
    // The y force while the player revs before the start.
    float manualRevYForce = -15.0f;
    // The surfaces it plays on; the visuals add those whose settings name the same template.
    std::set<RoadTag> validGrounds;

    // Follows the car's wheel of the slot (front left, front right, rear left, rear right).
    void Set(CarController& car, int index, RoadTag ground);
    // The same without a car: the template's rate read, the emission set to 0.
    void Attach(RoadTag ground);

    bool CanPlay() const override;
    // One frame's steering: rate, start colour and forces from the surface's settings.
    void Steer(const CarParticleFrame& frame, const WheelParticleFrame& wheelFrame, const Core::RoadSettings& road,
               float deltaTime);

    void OnUpdate(float deltaTime) override;

    float Rate() const { return rate; }

    void Deserialize(const engine::Json& data) override;

private:
    bool CanPlayOn(RoadTag tag, bool movingBackwards, bool skidding) const;
    void UpdateForce(const CarParticleFrame& frame);

    CarController* car = nullptr;
    const Visuals* visuals = nullptr;
    engine::Ref<Wheel> wheel;
    float rate = 0.0f;
    RoadTag roadTag = RoadTag::Road;
    WheelParticleFrame lastWheel;
    bool lastMovingBackwards = false;
    float deltaTime = 0.02f;
};

} // namespace Module::Cars
