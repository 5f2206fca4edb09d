/*
 * Gives the parts of the player's sound set their common tools: making sources on the part's own
 * object, removing them at once, when stopped or after a delay, and reading clips, groups and
 * curves from data. Sources live in slots owned by the derived parts, and removal empties the
 * slot, so an empty slot means nothing is there to play or adjust. The set pointer must be
 * assigned before sources are added or doppler is applied.
 */
#include "presentation/sound/CarSoundPart.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "presentation/sound/PlayerCarSounds.h"

#include <string>

namespace Module::Audio {

bool CarSoundPart::SetCanPlay() const {
    // A part not yet joined to a set counts as unable to play.
    return res != nullptr && res->CanPlay();
}

engine::AudioSource& CarSoundPart::Add(engine::AudioClip* clip, float volume, float pitch, bool loop,
                                       engine::AudioMixerGroup* group) {
    // Passing this part's object overrides AddSource's default of the set's object. The set
    // pointer is not checked here.
    return res->AddSource(clip, volume, pitch, loop, group, &GetSceneObject());
}

void CarSoundPart::RemoveAfter(engine::Ref<engine::AudioSource>& slot, float seconds, int tweenId) {
    // The copy remembers which source the delay is for, while the slot itself is captured by
    // reference and must still exist when the call fires.
    engine::Ref<engine::AudioSource> timed = slot;
    engine::Tween& removal = engine::Tweens::DelayedCall(
                                 seconds,
                                 [&slot, timed]() mutable {
                                     // Only the source it was set for: a newer one in the slot stays.
                                     if (slot.Get() == timed.Get()) {
                                         Remove(slot);
                                     } else {
                                         // If source A was timed and B has since taken the slot, A
                                         // is destroyed through the copy and B keeps playing.
                                         Remove(timed);
                                     }
                                 },
                                 true)
                                 .SetTarget(*this);
    // Any negative id leaves the tween without one; zero is a valid id.
    if (tweenId >= 0) {
        removal.SetId(tweenId);
    }
}

void CarSoundPart::Remove(engine::Ref<engine::AudioSource>& slot) {
    if (engine::AudioSource* source = slot.Get()) {
        source->Stop();
        engine::Destroy(source);
    }
    // Also clears a slot whose source is already gone, which makes repeated calls harmless.
    slot = nullptr;
}

void CarSoundPart::ApplyDoppler(std::initializer_list<engine::Ref<engine::AudioSource>*> sources) const {
    for (engine::Ref<engine::AudioSource>* source : sources) {
        // Empty slots are skipped, so a part can list all its slots whether or not they are
        // playing.
        if (*source) {
            (*source)->SetDopplerLevel(res->dopplerLevel);
            (*source)->SetSpatialBlend(res->spatialBlend);
        }
    }
}

void CarSoundPart::RemoveIfStopped(engine::Ref<engine::AudioSource>& slot) {
    // Meant for one-shots: a source still playing is left until a later call finds it finished.
    if (slot && !slot->IsPlaying()) {
        Remove(slot);
    }
}

void CarSoundPart::Deserialize(const engine::Json& data) {
    masterVolume = engine::JsonValue(data, "masterVolume", masterVolume);
}

engine::AudioClip* CarSoundPart::ReadClip(const engine::Json& data, const char* key) {
    const std::string name = engine::JsonValue(data, key, std::string());
    // A missing field and an empty name both give null without a load being tried.
    return name.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(name);
}

engine::AudioMixerGroup* CarSoundPart::ReadGroup(const engine::Json& data, const char* key) {
    const auto group = data.find(key);
    return group != data.end() ? engine::AudioMixer::LoadGroup(*group) : nullptr;
}

void CarSoundPart::ReadCurve(const engine::Json& data, const char* key, engine::AnimationCurve& curve) {
    if (const auto found = data.find(key); found != data.end()) {
        curve = found->get<engine::AnimationCurve>();
    }
}

std::vector<engine::Ref<engine::AudioClip>> CarSoundPart::ReadClips(const engine::Json& data, const char* key) {
    std::vector<engine::Ref<engine::AudioClip>> clips;
    const auto names = data.find(key);
    // A missing field or one that is not an array gives an empty list.
    if (names == data.end() || !names->is_array()) {
        return clips;
    }
    for (const engine::Json& name : *names) {
        if (name.is_string()) {
            // Entries that are not strings or fail to load are dropped, so the list holds no null
            // clips but may be shorter than the data's.
            if (engine::AudioClip* clip = engine::Resources::Load<engine::AudioClip>(name.get<std::string>())) {
                clips.emplace_back(clip);
            }
        }
    }
    return clips;
}

} // namespace Module::Audio
