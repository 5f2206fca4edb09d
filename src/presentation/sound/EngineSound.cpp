/*
 * Runs a second set of engine layers from the ratio and pedal state held by the player's set. Each
 * update in which it may sound ramps its own pitch and volume factors, modulates the set's ratio
 * once more, and then feeds the layers. The sources are made through the set but belong to this
 * part's layers, so this part removes them. Initialize has to come first, because the other steps
 * read the set through module.
 */
#include "presentation/sound/EngineSound.h"

#include "cars/controller/CarController.h"
#include "cars/controller/RaceState.h"
#include "engine/core/Json.h"
#include "engine/time/Time.h"
#include "presentation/sound/PlayerCarSounds.h"

namespace Module::Audio {

namespace {

// The released-throttle layer fades out below this level while the throttle is pressed, as the set's does.
constexpr float OffFadeLevel = 0.1f;

} // namespace

void EngineSound::Initialize(PlayerCarSounds& set) {
    res = &set;
    module = &set;
}

void EngineSound::SetDoppler() {
    for (EngineLayer* layer : {&engineIdle, &off, &lowOn, &medOn, &highOn}) {
        if (layer->source) {
            layer->source->SetDopplerLevel(module->dopplerLevel);
            layer->source->SetSpatialBlend(module->spatialBlend);
        }
    }
}

void EngineSound::OnUpdate() {
    if (!SetCanPlay()) {
        DestroyAll(false);
        return;
    }
    // Stored before RampFactors, which takes its step from this field.
    deltaTime = engine::Time::DeltaTime();
    RampFactors();
    // The set updates its parts before it computes its own ratio, so this is the ratio of the
    // set's previous update, with the set's flutter already in it.
    orgClipsValue = module->clipsValue;
    clipsValue =
        ModulatedRatio(orgClipsValue, module->gasPedalPressing, module->car->velocity, prevVel, deltaY, module->random);
    PlayLayers();
}

// Outside the started race the factors settle at 0.9 of the pitch and 0.8 of the volume, whatever
// the pedal does. While racing, coasting drops them to 0.7 and 0.4, and throttle or turbo brings
// them back to full.
void EngineSound::RampFactors() {
    const bool driving = module->gasPedalPressing || module->turboState;
    if (module->car->State() != Cars::RaceState::Started) {
        _pitchMultiplier = Toward(_pitchMultiplier, 0.9f * pitchMultiplier, 10.0f, deltaTime);
        _engineVolume = Toward(_engineVolume, 0.8f * engineVolume, 12.0f, deltaTime);
        return;
    }
    _pitchMultiplier = driving ? Toward(_pitchMultiplier, pitchMultiplier, 6.0f, deltaTime)
                               : Toward(_pitchMultiplier, 0.7f * pitchMultiplier, 10.0f, deltaTime);
    _engineVolume = driving ? Toward(_engineVolume, engineVolume, 12.0f, deltaTime)
                            : Toward(_engineVolume, 0.4f * engineVolume, 12.0f, deltaTime);
}

void EngineSound::PlayLayers() {
    const float idle = engineIdle.Volume(clipsValue) * engineVolume;
    engineIdle.Play(idle > optimisationLevel, true, idle, engineIdle.Pitch(clipsValue) * pitchMultiplier,
                    [&]() -> engine::AudioSource& { return MakeSource(engineIdle, pitchMultiplier); });
    // With a layer volume of 0.3 and the pedal at 0.7, the source fades to 0.09, which is under
    // OffFadeLevel, and is removed.
    off.PlayOff(module->gasPedalPressing, module->gasPedalValue, off.Volume(clipsValue) * engineVolume,
                off.Pitch(clipsValue) * pitchMultiplier, OffFadeLevel,
                [&]() -> engine::AudioSource& { return MakeSource(off, _pitchMultiplier); });
    for (EngineLayer* layer : {&lowOn, &medOn, &highOn}) {
        // Audibility is judged on the full engineVolume and not on the ramped one, so coasting
        // lowers a layer without dropping its source. A curve value of 0.5 with engineVolume 0.1
        // tests as 0.05 but settles at 0.02 when played.
        const bool audible = layer->Volume(clipsValue) * engineVolume > optimisationLevel;
        // The high layer is not removable: once made, it keeps its source and last volume while
        // inaudible, until DestroyAll.
        layer->Play(audible, layer != &highOn, layer->Volume(clipsValue) * _engineVolume,
                    layer->Pitch(clipsValue) * _pitchMultiplier,
                    [&]() -> engine::AudioSource& { return MakeSource(*layer, _pitchMultiplier); });
    }
}

// The first volume uses the unramped engineVolume. Play returns right after making a source, so
// the ramped value arrives with the next update.
engine::AudioSource& EngineSound::MakeSource(const EngineLayer& layer, float pitchFactor) {
    return module->AddSource(layer.clip.Get(), layer.Volume(clipsValue) * engineVolume,
                             layer.Pitch(clipsValue) * pitchFactor, true, audioMixerGroup.Get(), &GetSceneObject());
}

// The flag is ignored: the layers are loops, which would not end by themselves, so they are
// removed even while playing.
void EngineSound::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    for (EngineLayer* layer : {&engineIdle, &off, &lowOn, &medOn, &highOn}) {
        layer->RemoveSource();
    }
}

void EngineSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    engineVolume = engine::JsonValue(data, "engineVolume", engineVolume);
    pitchMultiplier = engine::JsonValue(data, "pitchMultiplier", pitchMultiplier);
    audioMixerGroup = ReadGroup(data, "audioMixerGroup");
    ReadFiveLayers(data, off, engineIdle, lowOn, medOn, highOn);
}

} // namespace Module::Audio
