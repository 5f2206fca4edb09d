#include "presentation/sound/PlayerCarSounds.h"

#include "cars/controller/CarController.h"
#include "cars/controller/RaceState.h"
#include "cars/modules/Engine.h"
#include "cars/modules/TurboModule.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "presentation/audio/AudioController.h"
#include "presentation/sound/CollisionSound.h"
#include "presentation/sound/HandbrakeSound.h"
#include "presentation/sound/ICarSound.h"
#include "presentation/sound/NitroSound.h"
#include "presentation/sound/Sound.h"

#include <cmath>

namespace Module::Audio {

namespace {

constexpr float PlayerDoppler = 0.4f;
constexpr float NitroDelay = 0.1f;

// x moved toward y at rate k over the update.
float Toward(float x, float y, float rate, float deltaTime) {
    return x + engine::math::Clamp01(rate * deltaTime) * (y - x);
}

void Apply(engine::Ref<engine::AudioSource>& source, float volume, float pitch) {
    source->SetVolume(volume);
    source->SetPitch(pitch);
}

} // namespace

void PlayerCarSounds::Initialize(Cars::CarController& owner) {
    if (ready) {
        return;
    }
    CarSound::Initialize(owner);
    if (!ready) {
        return;
    }
    dopplerLevel = PlayerDoppler;
    isTutorial = owner.State() == Cars::RaceState::Tutorial;
    isNearToCamera = true;
    TopSpeed = owner.engine->TopSpeed();
    sounds = GetSceneObject().FindAllInChildren<ICarSound>(true);
    for (ICarSound* part : sounds) {
        part->Initialize(*this);
    }
    collisionSounds = FindPart<CollisionSound>();
    nitroSound = owner.turboModuleEnabled && owner.turbo ? FindPart<NitroSound>() : nullptr;
    handbrakeSound = FindPart<HandbrakeSound>();
    if (audioMixer) {
        audioMixer->Mixer().GetFloat(EngineVolumeName, engineLevel);
    }
}

void PlayerCarSounds::SetDoppler(float doppler) {
    CarSound::SetDoppler(doppler);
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
    if (controller != nullptr && car->turbo && car->turbo->Active()) {
        controller->OnTurboExplode(car->turbo->PerformInd, car->turbo->current.performDuration);
    }
    engine::Tweens::DelayedCall(
        NitroDelay,
        [this] {
            if (nitroSound) {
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
    gasPedalValue = currentSpeed = turboFactor = clipsValue = 0.0f;
    isShifting = gasPedalPressing = turboState = isReversing = false;
    DestroyAll();
    alreadyDestroyed = true;
}

void PlayerCarSounds::TakeCarState() {
    const Cars::CarReading& reading = car->Reading();
    turboState = reading.turboRunning;
    turboFactor = car->turbo ? car->turbo->Efficiency : 0.0f;
    isShifting = feed->isShifting;
    currentSpeed = feed->speed;
    gasPedalPressing = feed->gasPedalPressing;
    currentRPM = feed->RPM;
    isReversing = reading.reversing;
    gasPedalValue = reading.throttle;
}

void PlayerCarSounds::ModulateRatio() {
    const float time = engine::Time::GameTimeFloat();
    clipsValue = orgClipsValue = currentRPM / maxRPMLimit;
    if (gasPedalPressing) {
        const auto rate = static_cast<float>(random.Range(50, 70));
        clipsValue += std::sin(time * rate) * engine::math::Lerp(0.01f, 0.016f, orgClipsValue);
    }
    const engine::Vector3 velocity = car->velocity;
    deltaY = prevVel.y - velocity.y;
    prevVel = velocity;
    const float bump = engine::math::Lerp(0.15f, 0.30f, std::sin(time * (20.0f + 50.0f * std::abs(deltaY))));
    clipsValue = engine::math::Clamp01(clipsValue + deltaY * bump);
}

void PlayerCarSounds::RampFactors(float deltaTime) {
    const bool driving = gasPedalPressing || turboState;
    if (car->State() == Cars::RaceState::Started) {
        _pitchMultiplier = driving ? Toward(_pitchMultiplier, pitchMultiplier, 6.0f, deltaTime)
                                   : Toward(_pitchMultiplier, 0.8f * pitchMultiplier, 10.0f, deltaTime);
        _engineVolume = driving ? Toward(_engineVolume, engineVolume, 12.0f, deltaTime)
                                : Toward(_engineVolume, 0.4f * engineVolume, 8.0f, deltaTime);
    } else if (gasPedalPressing) {
        _pitchMultiplier = pitchMultiplier;
        _engineVolume = engineVolume;
    } else {
        _pitchMultiplier = Toward(_pitchMultiplier, 0.8f * pitchMultiplier, 6.0f, deltaTime);
    }
}

void PlayerCarSounds::PlayLayer(EngineLayer& layer, float level, float volume, float pitch, float pitchFactorAtCreation,
                                bool removable) {
    if (layer.clip && level > optimisationLevel) {
        if (!layer.source) {
            layer.source = &AddSource(layer.clip.Get(), layer.Volume(clipsValue) * engineVolume,
                                      layer.Pitch(clipsValue) * pitchFactorAtCreation, true, audioMixer.Get());
            return;
        }
        Apply(layer.source, volume, pitch);
    } else if (removable && level <= optimisationLevel) {
        RemoveSource(layer.source);
    }
}

void PlayerCarSounds::PlayLayers() {
    const float idle = engineIdle.Volume(clipsValue) * engineVolume;
    PlayLayer(engineIdle, idle, idle, engineIdle.Pitch(clipsValue) * pitchMultiplier, pitchMultiplier, true);
    PlayOffLayer();
    for (EngineLayer* layer : {&lowOn, &medOn, &highOn}) {
        const float level = layer->Volume(clipsValue) * _engineVolume;
        PlayLayer(*layer, level, level, layer->Pitch(clipsValue) * _pitchMultiplier, _pitchMultiplier,
                  layer != &highOn);
    }
}

void PlayerCarSounds::PlayOffLayer() {
    const float volume = off.Volume(clipsValue) * engineVolume;
    const float pitch = off.Pitch(clipsValue) * pitchMultiplier;
    if (!gasPedalPressing) {
        if (!off.clip) {
            return;
        }
        if (!off.source) {
            off.source = &AddSource(off.clip.Get(), volume, pitch, true, audioMixer.Get());
            return;
        }
        Apply(off.source, volume, pitch);
        return;
    }
    if (off.source) {
        Apply(off.source, (1.0f - gasPedalValue) * volume, pitch);
        if (off.source->Volume() < optimisationLevel) {
            RemoveSource(off.source);
        }
    }
}

void PlayerCarSounds::DestroyAll() {
    if (nitroSound) {
        nitroSound->DestroyAll();
    }
    if (collisionSounds) {
        collisionSounds->DestroyAll();
    }
    for (EngineLayer* layer : {&engineIdle, &off, &lowOn, &medOn, &highOn}) {
        RemoveSource(layer->source);
    }
    for (ICarSound* part : sounds) {
        part->DestroyAll(false);
    }
}

void PlayerCarSounds::Deserialize(const engine::Json& data) {
    CarSound::Deserialize(data);
    off.Read(data, "offClip", "off");
    engineIdle.Read(data, "idleClip", "idle");
    lowOn.Read(data, "lowOnClip", "low");
    medOn.Read(data, "medOnClip", "med");
    highOn.Read(data, "highOnClip", "high");
}

} // namespace Module::Audio
