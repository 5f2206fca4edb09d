/*
 * Holds the work shared by the engine voices: loading a layer's clip and curves, driving its
 * source, and shaping the RPM ratio they listen to. A voice reads its layers once, then on each
 * update computes a ratio, looks up volume and pitch from the curves and passes them to the layer.
 * ModulatedRatio keeps its memory in the caller's variables, so separate voices do not disturb
 * each other.
 */
#include "presentation/sound/EngineLayer.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

#include <cmath>
#include <string>

namespace Module::Audio {

void EngineLayer::Read(const engine::Json& data, const char* clipKey, const char* curvePrefix) {
    const std::string name = engine::JsonValue(data, clipKey, std::string());
    clip = name.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(name);
    const std::string prefix = curvePrefix;
    // A missing curve key leaves the curve the layer already has, whereas a missing clip name
    // clears the clip.
    if (const auto volume = data.find(prefix + "VolCurve"); volume != data.end()) {
        volCurve = volume->get<engine::AnimationCurve>();
    }
    if (const auto pitch = data.find(prefix + "PitchCurve"); pitch != data.end()) {
        pitchCurve = pitch->get<engine::AnimationCurve>();
    }
}

void EngineLayer::Apply(float volume, float pitch) {
    source->SetVolume(volume);
    source->SetPitch(pitch);
}

void EngineLayer::RemoveSource() {
    if (engine::AudioSource* existing = source.Get()) {
        existing->Stop();
        engine::Destroy(existing);
    }
    source = nullptr;
}

void ReadFiveLayers(const engine::Json& data, EngineLayer& off, EngineLayer& idle, EngineLayer& low,
                    EngineLayer& medium, EngineLayer& high) {
    off.Read(data, "offClip", "off");
    idle.Read(data, "idleClip", "idle");
    low.Read(data, "lowOnClip", "low");
    medium.Read(data, "medOnClip", "med");
    high.Read(data, "highOnClip", "high");
}

float ModulatedRatio(float ratio, bool throttle, const engine::Vector3& velocity, engine::Vector3& prevVel,
                     float& deltaY, engine::Random& random) {
    const float time = engine::Time::GameTimeFloat();
    float heard = ratio;
    if (throttle) {
        const auto rate = static_cast<float>(random.Range(50, 70));
        heard += std::sin(time * rate) * engine::math::Lerp(0.01f, 0.016f, ratio);
    }
    // Positive while the fall speeds up: from -1.0 to -1.5 gives 0.5. A landing from -5 to 0 gives
    // -5, which pulls the ratio down.
    deltaY = prevVel.y - velocity.y;
    prevVel = velocity;
    const float bump = engine::math::Lerp(0.15f, 0.30f, std::sin(time * (20.0f + 50.0f * std::abs(deltaY))));
    return engine::math::Clamp01(heard + deltaY * bump);
}

// Covers a share of the gap: rate 10 over 0.02 s is 0.2, so 1.0 toward 0.8 gives 0.96. The clamp
// makes a long update stop at y instead of passing it.
float Toward(float x, float y, float rate, float deltaTime) {
    return x + engine::math::Clamp01(rate * deltaTime) * (y - x);
}

} // namespace Module::Audio
