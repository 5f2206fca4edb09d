#pragma once

#include "cars/modules/SubModule.h"

namespace Module::Cars {

// Arcade body motion: pitches, rocks, shakes and rolls the visual body pivots for show; it never moves the rigid
// body. The suspension pivot pitches the player's body with the pedals and leans it by the wear pull, the
// roughness pivot rocks it with the drift, the body pivot shakes it with the road and rolls it into the steering.
// Data: {"suspensionStrength", "roughnessStrengh", "fpsSens", "aspectRoughness"}.
class Arcade : public SubModule {
public:
    float suspensionStrength = 1.0f;
    float roughnessStrengh = 1.0f;
    float tempX = 0.0f;
    float suspensionX = 0.0f;
    float pivotX = 0.0f;
    float p2z = 0.0f;
    float p2x = 0.0f;
    float pivotZ = 0.0f;
    float bX = 0.0f;
    float bZ = 0.0f;
    bool gasWasPressed = false;
    float fpsSens = 1.75f;
    float aspectRoughness = 0.0f;
    // The random scale of the drift roll starts here; maxZ is the top frequency of the drift rocking.
    float randZ = 1.0f;
    float maxZ = 22.0f;
    float roughX = 0.0f;
    float roughZ = 0.0f;
    float lastSteeringTime = 0.0f;
    float lastBodyZ = 0.0f;
    float driftX = 0.0f;
    float driftZ = 0.0f;

    void Initialize(CarController* owner) override;
    void Clear() override;
    void Update(float deltaTime) override;
    bool IsSteering() const;
    bool IsSteeringTimeout() const;
    // The shake of the body while the player revs before the start.
    void ManualRevEffect(bool hasPressed);
    // Settles the rev shake and gives the camera target back to the car.
    void StopShake(bool overRPM);

    void Deserialize(const engine::Json& data) override;

private:
    void PedalPitch(float deltaTime);
    void ShakeAndRock(float deltaTime);
    void CalmDown(float deltaTime);
    // The wear pull's lean, -4..4 degrees.
    float WearLean() const;
};

} // namespace Module::Cars
