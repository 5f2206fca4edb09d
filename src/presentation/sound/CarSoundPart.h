#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/ICarSound.h"

#include <initializer_list>
#include <vector>

namespace engine {
class AudioClip;
}

namespace Module::Audio {

class PlayerCarSounds;

// What every sound part of the player's set shares: its level, its set, and sources on its own object made with
// the set's rolloff and distances. Data: "masterVolume".
class CarSoundPart : public engine::Component {
public:
    float masterVolume = 1.0f;
    PlayerCarSounds* res = nullptr;

    // The set may sound.
    bool SetCanPlay() const;
    // A new source on this part's object, playing.
    engine::AudioSource& Add(engine::AudioClip* clip, float volume, float pitch, bool loop,
                             engine::AudioMixerGroup* group);
    // The source is destroyed after the seconds of unscaled time (a tween with the id when one is given).
    void RemoveAfter(engine::Ref<engine::AudioSource>& slot, float seconds, int tweenId = -1);
    static void Remove(engine::Ref<engine::AudioSource>& slot);
    // The set's doppler level and spatial blend on the sources that exist.
    void ApplyDoppler(std::initializer_list<engine::Ref<engine::AudioSource>*> sources) const;
    static void RemoveIfStopped(engine::Ref<engine::AudioSource>& slot);

    void Deserialize(const engine::Json& data) override;

    // The clip asset or mixer group a data field names; null when the field is missing.
    static engine::AudioClip* ReadClip(const engine::Json& data, const char* key);
    static engine::AudioMixerGroup* ReadGroup(const engine::Json& data, const char* key);
    // The curve a data field holds; the curve is left as it was when the field is missing.
    static void ReadCurve(const engine::Json& data, const char* key, engine::AnimationCurve& curve);
    // The clip assets a data field lists.
    static std::vector<engine::Ref<engine::AudioClip>> ReadClips(const engine::Json& data, const char* key);
};

// A part the set plays on an event (a collision, the turbo, the handbrake), at a working level copied at set-up.
class CarSoundEventPart : public CarSoundPart {
public:
    float _masterVolume = 1.0f;

    void Initialize(PlayerCarSounds& set) {
        res = &set;
        _masterVolume = masterVolume;
    }
};

// A part the set updates every time it may sound (tyres, body, chargers, gearbox, exhaust, a second engine voice):
// set up with the set, and silent once its component is disabled.
class CarSoundLoopPart : public CarSoundPart, public ICarSound {
public:
    void Initialize(PlayerCarSounds& set) override { res = &set; }

protected:
    void OnDisable() override { DestroyAll(false); }
};

} // namespace Module::Audio
