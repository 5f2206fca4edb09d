#pragma once

#include "engine/math/Vector3.h"
#include "presentation/sound/CarSoundPart.h"
#include "presentation/sound/EngineLayer.h"

namespace Module::Audio {

// A second engine voice under the player's set: its own five layers over the set's heard ratio, with a flutter
// and fall of its own, kept down to a far lower level than the set's layers and ramped at rates of its own.
// Data: "engineVolume", "pitchMultiplier", "audioMixerGroup", and per layer "<layer>Clip", "<layer>VolCurve",
// "<layer>PitchCurve" as the player's set names them.
class EngineSound : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "EngineSound";
    // Volume below which a layer's source is removed, shared by every voice.
    static inline float optimisationLevel = 0.01f;

    EngineLayer engineIdle;
    EngineLayer off;
    EngineLayer lowOn;
    EngineLayer medOn;
    EngineLayer highOn;
    float clipsValue = 0.0f;
    float orgClipsValue = 0.0f;
    float deltaY = 0.0f;
    float deltaTime = 0.0f;
    engine::Vector3 prevVel;
    float engineVolume = 1.0f;
    float pitchMultiplier = 1.0f;
    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;
    float _pitchMultiplier = 1.0f;
    float _engineVolume = 0.0f;
    PlayerCarSounds* module = nullptr;

    void Initialize(PlayerCarSounds& set) override;
    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    void RampFactors();
    void PlayLayers();
    engine::AudioSource& MakeSource(const EngineLayer& layer, float pitchFactor);
};

} // namespace Module::Audio
