/*
 * Steers one wheel's spray through its emission rate, start colour and force. Set binds the car
 * and wheel, and Attach takes the template's rate; from then on OnUpdate reads both frames and
 * Steer applies them. Steer works on the passed values alone, apart from the state it keeps for
 * CanPlay and UpdateForce.
 */
#include "presentation/car/TireParticle.h"

#include "cars/controller/CarController.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/ParticleSystem.h"
#include "presentation/car/ColorsEqual.h"
#include "presentation/car/RoadSettingsOf.h"
#include "presentation/car/Visuals.h"
#include "race/track/RoadSettings.h"

namespace Module::Cars {

namespace {

// Before the start only a fifth of the template's rate; in a race up to 70 % of it times the surface's intensity.
constexpr float ManualRevRate = 0.2f;
constexpr float RaceRate = 0.7f;
// Skidding makes the spray up to 2 % more opaque.
constexpr float SkidOpacity = 1.02f;
constexpr float YawForce = 40.0f;
constexpr float ReverseForce = -180.0f;

} // namespace

// The index counts front left, front right, rear left, rear right. Any other index assigns no
// wheel, and without one OnUpdate does nothing.
void TireParticle::Set(CarController& owner, int index, RoadTag ground) {
    car = &owner;
    visuals = dynamic_cast<const Visuals*>(owner.visuals.get());
    if (const Wheels* set = owner.wheels.Get(); set && index >= 0) {
        const engine::Ref<Wheel>* slots[] = {&set->fl, &set->fr, &set->rl, &set->rr};
        if (index < 4) {
            wheel = *slots[index];
        }
    }
    Attach(ground);
}

void TireParticle::Attach(RoadTag ground) {
    particle = GetSceneObject().GetComponent<engine::ParticleSystem>();
    validGrounds.insert(ground);
    if (engine::ParticleSystem* system = particle.Get()) {
        // The template's rate is saved before it is zeroed, so a system should be attached once: a
        // second call would take the steered rate for the template's.
        rate = system->Emission().rateOverTime;
        system->Emission().rateOverTime = 0.0f;
    }
}

// Air is refused even if it was registered as a ground, and skidding matters only to skid-based
// effects.
bool TireParticle::CanPlayOn(RoadTag tag, bool movingBackwards, bool skidding) const {
    if (tag == RoadTag::Air || !validGrounds.contains(tag) || movingBackwards) {
        return false;
    }
    return !skidBased || skidding;
}

bool TireParticle::CanPlay() const {
    return CanPlayOn(roadTag, lastMovingBackwards, lastWheel.skidding);
}

void TireParticle::OnUpdate(float frameTime) {
    if (!car || !wheel) {
        return;
    }
    const WheelParticleFrame wheelFrame = ReadWheelFrame(*wheel);
    const CarParticleFrame frame = ReadParticleFrame(*car, visuals);
    Steer(frame, wheelFrame, *RoadSettingsOf(wheelFrame.road), frameTime);
}

void TireParticle::Steer(const CarParticleFrame& frame, const WheelParticleFrame& wheelFrame,
                         const Core::RoadSettings& road, float frameTime) {
    engine::ParticleSystem* system = particle.Get();
    if (!system) {
        return;
    }
    // Stored before the check because CanPlay reads these fields, also when Play calls it between
    // updates.
    roadTag = wheelFrame.road;
    lastWheel = wheelFrame;
    lastMovingBackwards = frame.movingBackwards;
    if (!CanPlay()) {
        system->Emission().rateOverTime = 0.0f;
        return;
    }
    deltaTime = frameTime;
    engine::Color color = road.tireParticleColor;
    // An alpha of 0.5 becomes 0.51 at full skid.
    color.a += (SkidOpacity * color.a - color.a) * engine::math::Clamp01(wheelFrame.skidIntensity);
    if (!ColorsEqual(color, system->Main().startColor)) {
        system->Main().startColor = color;
    }
    // A template rate of 100 on a surface of intensity 1 gives 70 in the race and 20 while
    // revving, before the particle factor scales it.
    const float base = frame.manualRevRunning ? rate * ManualRevRate : rate * RaceRate * road.tireParticleIntensity;
    system->Emission().rateOverTime = base * engine::math::Clamp01(frame.particleFactor);
    if (system->ForceOverLifetime().enabled) {
        UpdateForce(frame);
    }
}

void TireParticle::UpdateForce(const CarParticleFrame& frame) {
    engine::Vector3& force = particle->ForceOverLifetime().force;
    if (frame.manualRevRunning) {
        force = {0.0f, manualRevYForce, 0.0f};
        return;
    }
    // Closes 6 % of the gap in a 0.02 s frame, so the spray swings over smoothly when the car
    // turns or reverses.
    const float k = engine::math::Clamp01(3.0f * deltaTime);
    force.x += (YawForce * frame.yawRate - force.x) * k;
    force.z += ((frame.reverseInput ? ReverseForce : 0.0f) - force.z) * k;
    // Clears the lift that revving before the start left behind.
    force.y = 0.0f;
}

void TireParticle::Deserialize(const engine::Json& data) {
    skidBased = engine::JsonValue(data, "skidBased", skidBased);
    manualRevYForce = engine::JsonValue(data, "manualRevYForce", manualRevYForce);
}

} // namespace Module::Cars
