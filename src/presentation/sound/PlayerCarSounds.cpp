/*
 * Drives the sound of the player's car: its own engine layers, the looping parts updated with
 * them, and the one-shots for collisions, nitro and handbrake. Initialize finds the parts and
 * hands each of them this set, from which they read state. Each audible update runs the parts,
 * copies the car's state, derives the ratio, ramps the factors and plays the layers, in that
 * order. When the set may not sound, the copied state is zeroed and the sources are cleared once.
 */
#include "presentation/sound/PlayerCarSounds.h"

#include "cars/controller/CarController.h"
#include "cars/controller/RaceState.h"
#include "cars/modules/Engine.h"
#include "cars/modules/TurboModule.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "presentation/audio/AudioController.h"
#include "presentation/sound/CollisionSound.h"
#include "presentation/sound/HandbrakeSound.h"
#include "presentation/sound/ICarSound.h"
#include "presentation/sound/NitroSound.h"
#include "presentation/sound/Sound.h"

namespace Module::Audio {

namespace {

constexpr float PlayerDoppler = 0.4f;
constexpr float NitroDelay = 0.1f;

} // namespace

void PlayerCarSounds::Initialize(Cars::CarController& owner) {
    if (ready) {
        return;
    }
    CarSound::Initialize(owner);
    // The base decides whether the set is ready. If it is not, nothing below is touched, and a
    // later call can try again.
    if (!ready) {
        return;
    }
    dopplerLevel = PlayerDoppler;
    isTutorial = owner.State() == Cars::RaceState::Tutorial;
    isNearToCamera = true;
    TopSpeed = owner.engine->TopSpeed();
    sounds = GetSceneObject().FindAllInChildren<ICarSound>(true);
    // Parts need the set before their first OnUpdate, which reads it without a check.
    for (ICarSound* part : sounds) {
        part->Initialize(*this);
    }
    collisionSounds = FindPart<CollisionSound>();
    // Without an enabled turbo the pointer stays null, and OnTurboPresed then does nothing.
    nitroSound = owner.turboModuleEnabled && owner.turbo ? FindPart<NitroSound>() : nullptr;
    handbrakeSound = FindPart<HandbrakeSound>();
    if (audioMixer) {
        // Remembers the mixer's own level, so that leaving the FPS camera can restore it.
        audioMixer->Mixer().GetFloat(EngineVolumeName, engineLevel);
    }
}

void PlayerCarSounds::SetDoppler(float doppler) {
    CarSound::SetDoppler(doppler);
    // The parts take no argument here; they read the level from this set.
    for (ICarSound* part : sounds) {
        part->SetDoppler();
    }
    for (EngineLayer* layer : {&engineIdle, &highOn, &medOn, &lowOn}) {
        if (layer->source) {
            layer->source->SetDopplerLevel(dopplerLevel);
            layer->source->SetSpatialBlend(spatialBlend);
        }
    }
}

// Returns null when the car has no such part, so callers check the pointer. A part that is found
// gets its set here, before anything can play it.
template <typename Part> Part* PlayerCarSounds::FindPart() {
    Part* part = GetSceneObject().FindInChildren<Part>(true);
    if (part != nullptr) {
        part->Initialize(*this);
    }
    return part;
}

void PlayerCarSounds::PlayCollisionSound(float volume) {
    if (collisionSounds) {
        collisionSounds->PlayCollisionSound(volume);
    }
}

void PlayerCarSounds::OnTurboPresed() {
    if (!nitroSound) {
        return;
    }
    AudioController* controller = AudioController::Instance();
    // The controller hears of the turbo at once, and only while it is active. The nitro shot
    // follows 0.1 s later in either case.
    if (controller != nullptr && car->turbo && car->turbo->Active()) {
        controller->OnTurboExplode(car->turbo->PerformInd, car->turbo->current.performDuration);
    }
    engine::Tweens::DelayedCall(
        NitroDelay,
        [this] {
            // Checked again because the call runs later than the test at the top.
            if (nitroSound) {
                // In the tutorial the shot is forced, so it plays even when the set may not sound.
                nitroSound->Play(isTutorial);
            }
        },
        true)
        .SetTarget(*this);
}

void PlayerCarSounds::OnHandbrakePressed() {
    if (handbrakeSound) {
        handbrakeSound->Play();
    }
}

void PlayerCarSounds::OnCameraAngleChanged(CameraAngle angle) {
    if (audioMixer) {
        audioMixer->Mixer().SetFloat(EngineVolumeName, angle == CameraAngle::FPS ? FpsEngineVolume : engineLevel);
    }
}

void PlayerCarSounds::OnUpdate(float deltaTime) {
    if (CanPlay()) {
        alreadyDestroyed = false;
        // The parts run before the state is copied, so they see the pedal, shift and ratio values
        // of the previous update.
        for (ICarSound* part : sounds) {
            part->OnUpdate();
        }
        TakeCarState();
        ModulateRatio();
        RampFactors(deltaTime);
        PlayLayers();
        return;
    }
    if (alreadyDestroyed) {
        return;
    }
    // Cleared so that the parts, which run first when sound returns, do not act on a pedal or
    // shift from before the silence.
    gasPedalValue = currentSpeed = turboFactor = clipsValue = 0.0f;
    isShifting = gasPedalPressing = turboState = isReversing = false;
    DestroyAll();
    alreadyDestroyed = true;
}

void PlayerCarSounds::TakeCarState() {
    const Cars::CarReading& reading = car->Reading();
    turboState = reading.turboRunning;
    // A car without a turbo module reads as zero efficiency.
    turboFactor = car->turbo ? car->turbo->Efficiency : 0.0f;
    isShifting = feed->isShifting;
    currentSpeed = feed->speed;
    gasPedalPressing = feed->gasPedalPressing;
    currentRPM = feed->RPM;
    isReversing = reading.reversing;
    gasPedalValue = reading.throttle;
}

void PlayerCarSounds::ModulateRatio() {
    // 6000 RPM under a limit of 8000 gives 0.75. The limit must not be zero.
    clipsValue = orgClipsValue = currentRPM / maxRPMLimit;
    // Call this once per update: it stores the current velocity in prevVel, so a second call would
    // see no vertical change.
    clipsValue = ModulatedRatio(orgClipsValue, gasPedalPressing, car->velocity, prevVel, deltaY, random);
}

// While racing, coasting eases pitch to 0.8 and volume to 0.4 of full. With engineVolume 1, an
// update of 0.02 s at rate 8 covers 0.16 of the gap, taking the volume from 1 to 0.904.
void PlayerCarSounds::RampFactors(float deltaTime) {
    const bool driving = gasPedalPressing || turboState;
    if (car->State() == Cars::RaceState::Started) {
        _pitchMultiplier = driving ? Toward(_pitchMultiplier, pitchMultiplier, 6.0f, deltaTime)
                                   : Toward(_pitchMultiplier, 0.8f * pitchMultiplier, 10.0f, deltaTime);
        _engineVolume = driving ? Toward(_engineVolume, engineVolume, 12.0f, deltaTime)
                                : Toward(_engineVolume, 0.4f * engineVolume, 8.0f, deltaTime);
    } else if (gasPedalPressing) {
        // Outside the started race, pressing the throttle gives the full factors at once, without
        // a ramp.
        _pitchMultiplier = pitchMultiplier;
        _engineVolume = engineVolume;
    } else {
        // Only the pitch eases here; the volume factor keeps its last value.
        _pitchMultiplier = Toward(_pitchMultiplier, 0.8f * pitchMultiplier, 6.0f, deltaTime);
    }
}

// The same level decides audibility and is played as the volume, so a layer that coasting pushes
// to 0.01 or below counts as inaudible. The creation factor matters only for the update that makes
// the source.
void PlayerCarSounds::PlayLayer(EngineLayer& layer, float level, float pitch, float pitchFactorAtCreation,
                                bool removable) {
    layer.Play(level > optimisationLevel, removable, level, pitch,
               [&]() -> engine::AudioSource& { return MakeLayerSource(layer, pitchFactorAtCreation); });
}

engine::AudioSource& PlayerCarSounds::MakeLayerSource(const EngineLayer& layer, float pitchFactor) {
    // A new source starts from the unramped engineVolume, and the next update sets the ramped
    // level.
    return AddSource(layer.clip.Get(), layer.Volume(clipsValue) * engineVolume, layer.Pitch(clipsValue) * pitchFactor,
                     true, audioMixer.Get());
}

void PlayerCarSounds::PlayLayers() {
    // Idle and the released-throttle layer use the plain multipliers, so the coasting ramp does
    // not lower them; only the three layers in the loop follow it.
    const float idle = engineIdle.Volume(clipsValue) * engineVolume;
    PlayLayer(engineIdle, idle, engineIdle.Pitch(clipsValue) * pitchMultiplier, pitchMultiplier, true);
    // At a layer volume of 0.5, a pedal of 0.9 leaves 0.05 and the source stays. It goes once the
    // pedal passes 0.98, where the volume drops under 0.01.
    off.PlayOff(gasPedalPressing, gasPedalValue, off.Volume(clipsValue) * engineVolume,
                off.Pitch(clipsValue) * pitchMultiplier, optimisationLevel,
                [&]() -> engine::AudioSource& { return MakeLayerSource(off, pitchMultiplier); });
    for (EngineLayer* layer : {&lowOn, &medOn, &highOn}) {
        const float level = layer->Volume(clipsValue) * _engineVolume;
        // The high layer is never removed for being quiet; its source waits at the last volume
        // until DestroyAll.
        PlayLayer(*layer, level, layer->Pitch(clipsValue) * _pitchMultiplier, _pitchMultiplier, layer != &highOn);
    }
}

void PlayerCarSounds::DestroyAll() {
    // Nitro and collision lose only a source that has stopped, so a shot in progress plays out.
    // The engine layers are stopped at once.
    if (nitroSound) {
        nitroSound->DestroyAll();
    }
    if (collisionSounds) {
        collisionSounds->DestroyAll();
    }
    for (EngineLayer* layer : {&engineIdle, &off, &lowOn, &medOn, &highOn}) {
        layer->RemoveSource();
    }
    for (ICarSound* part : sounds) {
        // False tells the parts to remove their sources even while they play.
        part->DestroyAll(false);
    }
}

void PlayerCarSounds::Deserialize(const engine::Json& data) {
    CarSound::Deserialize(data);
    // The argument order is off, idle, low, medium, high. All five share one type, so a swapped
    // pair would compile and load the wrong clips.
    ReadFiveLayers(data, off, engineIdle, lowOn, medOn, highOn);
}

} // namespace Module::Audio
