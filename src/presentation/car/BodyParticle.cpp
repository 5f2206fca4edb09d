/*
 * Shapes a car's dust plume frame by frame by writing straight into the modules of its particle
 * system. OnUpdate reads the car into a frame, looks up the settings of the road under it and
 * hands both to Steer, which can also be called without a car. Steer stores the frame time for its
 * helpers, then updates force, speed, sinking, colour and the pivot, or just fades the plume out
 * where the surface allows none. Attach has to run first, as it finds the particle system and
 * records the rest values that the helpers scale from.
 */
#include "presentation/car/BodyParticle.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/utils/Easing.h"
#include "presentation/car/RoadSettingsOf.h"
#include "presentation/car/Visuals.h"
#include "race/track/RoadSettings.h"

#include <algorithm>

namespace Module::Cars {

namespace {

using engine::math::Clamp01;
using OstrelLib::Utils::Easing;

constexpr float YawForce = 40.0f;
constexpr float DriftZoneYawScale = 1.2f;
constexpr float ReverseForce = -180.0f;
// The plume's strength caps: 0.62 racing, 0.3 while revving before the start, rivals at 70 % of it.
constexpr float PlumeCap = 0.62f;
constexpr float ManualRevPlumeCap = 0.3f;
constexpr float RivalPlumeScale = 0.7f;
// The share of the speed factor the player's plume follows, and of the particle factor a rival's does.
constexpr float PlayerSpeedShare = 0.92f;
constexpr float RivalSpeedShare = 0.7f;
constexpr float SkidSink = -0.66f;
constexpr float PlayerRevSink = -0.5f;
constexpr float RivalRevSink = -1.0f;

// Leaves alpha alone, since UpdateColor sets it separately from the same strength.
void MoveRGB(engine::Color& color, const engine::Color& target, float f) {
    color.r += f * (target.r - color.r);
    color.g += f * (target.g - color.g);
    color.b += f * (target.b - color.b);
}

} // namespace

void BodyParticle::Set(CarController& owner) {
    car = &owner;
    // Gives null when the car's visuals are of another type; the frame is then read without them.
    visuals = dynamic_cast<const Visuals*>(owner.visuals.get());
    Attach(owner.DustPivot.Get());
}

void BodyParticle::Attach(engine::Transform* dustPivot) {
    pivot = dustPivot;
    particle = GetSceneObject().GetComponent<engine::ParticleSystem>();
    if (pivot) {
        // The pivot's depth at this moment counts as its rest place, and the far end lies one unit
        // behind it. Attaching again after the pivot has moved would shift both.
        orgPosZ = pivot->LocalPosition().z;
        farPosZ = orgPosZ - 1.0f;
    }
    engine::ParticleSystem* system = particle.Get();
    if (!system) {
        return;
    }
    // Can switch steering off but not on: either the data or the template's disabled module is
    // enough to leave that part alone.
    forceModuleEnabled = forceModuleEnabled && system->ForceOverLifetime().enabled;
    velocityModuleEnabled = velocityModuleEnabled && system->VelocityOverLifetime().enabled;
    if (sizeModuleEnabled) {
        // Taken before UpdateSpeed first overwrites startSpeed; read later, it would be a scaled
        // value and not the template's.
        size = system->Main().startSpeed;
    }
}

// Answers for the surface of the last steered frame, and false before the first one.
bool BodyParticle::CanPlay() const {
    return bodyParticlesOn;
}

void BodyParticle::OnUpdate(float frameTime) {
    if (!car) {
        return;
    }
    const CarParticleFrame frame = ReadParticleFrame(*car, visuals);
    // Kept in a member so that the settings stay alive while Steer uses the reference.
    roadSettings = RoadSettingsOf(frame.road);
    Steer(frame, *roadSettings, frameTime);
}

void BodyParticle::Steer(const CarParticleFrame& frame, const Core::RoadSettings& road, float frameTime) {
    deltaTime = frameTime;
    roadTag = frame.road;
    bodyParticlesOn = road.bodyParticlesEnabled;
    engine::ParticleSystem* system = particle.Get();
    if (!system) {
        return;
    }
    // The system is not stopped here: dust already in the settings fades by alpha, and the pivot
    // stays where it was.
    if (!bodyParticlesOn) {
        FadeOut();
        return;
    }
    if (!system->IsPlaying()) {
        system->Play();
    }
    if (forceModuleEnabled) {
        UpdateForce(frame);
    }
    if (sizeModuleEnabled) {
        UpdateSpeed(frame);
    }
    if (velocityModuleEnabled) {
        UpdateVelocity(frame);
    }
    UpdateColor(frame, road);
    MovePivot(frame);
}

void BodyParticle::FadeOut() {
    engine::ParticleSystem::MainModule& main = particle->Main();
    // At 0.02 s this is 0.16, taking an alpha of 0.5 to 0.42. The clamp stops frames longer than
    // 0.125 s from overshooting below 0.
    const float k = Clamp01(8.0f * deltaTime);
    main.startColor.a += (0.0f - main.startColor.a) * k;
    main.startColorMax.a += (0.0f - main.startColorMax.a) * k;
}

void BodyParticle::UpdateForce(const CarParticleFrame& frame) {
    engine::Vector3& force = particle->ForceOverLifetime().force;
    // In the air or while revving the forces drop to 0 at once, whereas on the ground they ease
    // towards their aim.
    if (frame.manualRevRunning || !frame.onGround) {
        force.x = 0.0f;
        force.z = 0.0f;
        return;
    }
    // The particle factor counts for at least half, so slow turns still bend the plume: a yaw rate
    // of 0.5 in a drift zone at a factor of 0.2 gives 0.5 * 1.2 * 40 * 0.5 = 12.
    const float yaw = frame.yawRate * (frame.inDriftZone ? DriftZoneYawScale : 1.0f) * YawForce *
                      std::clamp(frame.particleFactor, 0.5f, 1.0f);
    force.x += (yaw - force.x) * Clamp01(1.5f * deltaTime);
    force.z += ((frame.visualsReversing ? ReverseForce : 0.0f) - force.z) * Clamp01(2.0f * deltaTime);
}

void BodyParticle::UpdateSpeed(const CarParticleFrame& frame) {
    float& speed = particle->Main().startSpeed;
    if (!frame.onGround) {
        speed = 0.0f;
    } else if (frame.manualRevRunning) {
        // Revving on the spot reaches at most half of the template's speed.
        speed = Easing::InCirc(0.0f, 0.5f * size, frame.particleFactor);
    } else {
        const float share =
            frame.player ? frame.speedFactor * PlayerSpeedShare : frame.particleFactor * RivalSpeedShare;
        // The larger share wins, so a burnout raises dust even when the car barely moves: a player
        // at speed factor 0.5 has 0.46, but a burnout of 0.8 overrides it.
        speed = Easing::OutExpo(0.0f, size, std::max(share, frame.burnoutFactor));
    }
}

void BodyParticle::UpdateVelocity(const CarParticleFrame& frame) {
    float& sink = particle->VelocityOverLifetime().velocity.y;
    if (frame.manualRevRunning) {
        sink = frame.player ? PlayerRevSink : RivalRevSink;
    } else if (frame.onGround) {
        // Sinks in proportion to the skid: an intensity of 0.5 gives -0.33.
        sink = SkidSink * Clamp01(frame.skidIntensity);
    } else {
        sink = 0.0f;
    }
}

void BodyParticle::UpdateColor(const CarParticleFrame& frame, const Core::RoadSettings& road) {
    engine::ParticleSystem::MainModule& main = particle->Main();
    engine::Color low = main.startColor;
    // Before a range is in use the upper colour has no value of its own, so both ends start from
    // the single colour.
    engine::Color high = main.startColorRange ? main.startColorMax : main.startColor;
    if (frame.onGround && !frame.movingBackwards) {
        // The cap is applied before the rival scale: a rival at full factor while racing gets 0.62
        // * 0.7 = 0.434.
        float f = std::clamp(std::max(frame.particleFactor, frame.burnoutFactor), 0.0f,
                             frame.manualRevRunning ? ManualRevPlumeCap : PlumeCap);
        if (!frame.player) {
            f *= RivalPlumeScale;
        }
        f = Clamp01(f);
        MoveRGB(low, road.bodyParticleColorMin, f);
        MoveRGB(high, road.bodyParticleColorMax, f);
        // Alpha is set outright from the strength, while the RGB above moves on from the last
        // frame's colour.
        low.a = f * road.bodyParticleColorMin.a;
        high.a = f * road.bodyParticleColorMax.a;
    } else {
        // In the air or moving backwards the plume turns invisible at once but keeps its RGB, from
        // which the next visible frame blends on.
        low.a = 0.0f;
        high.a = 0.0f;
    }
    main.startColor = low;
    main.startColorMax = high;
    // Makes the system use both ends, and lets the next frame read the upper one back.
    main.startColorRange = true;
}

void BodyParticle::MovePivot(const CarParticleFrame& frame) {
    if (!pivot) {
        return;
    }
    engine::Vector3 position = pivot->LocalPosition();
    // The sideways shift eases towards half the slide, while the depth below follows the particle
    // factor directly: 0.5 puts the pivot half a unit behind its rest place.
    position.x += Clamp01(1.5f * deltaTime) * (0.5f * frame.slideAmount - position.x);
    position.z = orgPosZ + Clamp01(frame.particleFactor) * (farPosZ - orgPosZ);
    pivot->SetLocalPosition(position);
}

void BodyParticle::Deserialize(const engine::Json& data) {
    // The current value is passed as the fallback, so a key left out of the data keeps the
    // default.
    forceModuleEnabled = engine::JsonValue(data, "forceModuleEnabled", forceModuleEnabled);
    velocityModuleEnabled = engine::JsonValue(data, "velocityModuleEnabled", velocityModuleEnabled);
    sizeModuleEnabled = engine::JsonValue(data, "sizeModuleEnabled", sizeModuleEnabled);
}

} // namespace Module::Cars
