#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Random;
}

namespace Module::Audio {

// One looped engine recording with its volume and pitch curves over the RPM ratio, and its source while audible.
// Data: "<clip key>" (a clip asset), "<curve prefix>VolCurve", "<curve prefix>PitchCurve".
struct EngineLayer {
    engine::Ref<engine::AudioClip> clip;
    engine::AnimationCurve volCurve;
    engine::AnimationCurve pitchCurve;
    engine::Ref<engine::AudioSource> source;

    float Volume(float ratio) const { return volCurve.Evaluate(ratio); }
    float Pitch(float ratio) const { return pitchCurve.Evaluate(ratio); }
    void Read(const engine::Json& data, const char* clipKey, const char* curvePrefix);

    // An audible layer with a clip gets a source from make (and nothing else this update) or its volume and pitch;
    // an inaudible one loses its source when removable.
    template <typename Make> void Play(bool audible, bool removable, float volume, float pitch, Make&& make) {
        if (clip && audible) {
            if (!source) {
                source = &make();
                return;
            }
            Apply(volume, pitch);
        } else if (removable && !audible) {
            RemoveSource();
        }
    }
    // The released-throttle layer: made and played while the throttle is released; while it is pressed, an existing
    // source fades by the throttle input and goes below the level.
    template <typename Make>
    void PlayOff(bool throttle, float throttleInput, float volume, float pitch, float level, Make&& make) {
        if (!throttle) {
            Play(true, false, volume, pitch, make);
        } else if (source) {
            Apply((1.0f - throttleInput) * volume, pitch);
            if (source->Volume() < level) {
                RemoveSource();
            }
        }
    }
    void Apply(float volume, float pitch);
    void RemoveSource();
};

// The five layers as a player's template names them: "offClip", "idleClip", "lowOnClip", "medOnClip", "highOnClip"
// with the curves "off...", "idle...", "low...", "med...", "high...".
void ReadFiveLayers(const engine::Json& data, EngineLayer& off, EngineLayer& idle, EngineLayer& low,
                    EngineLayer& medium, EngineLayer& high);

// The engine ratio as heard: a flutter on throttle, a rise while the car falls and a dip as it lands; kept to 0..1.
// prevVel and deltaY are the caller's working values of the vertical term.
float ModulatedRatio(float ratio, bool throttle, const engine::Vector3& velocity, engine::Vector3& prevVel,
                     float& deltaY, engine::Random& random);

// x moved toward y at rate k over the update.
float Toward(float x, float y, float rate, float deltaTime);

} // namespace Module::Audio
