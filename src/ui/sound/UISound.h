#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "ui/menus/MenuSystem.h"
#include "ui/sound/AudioCategory.h"
#include "ui/sound/ISoundUI.h"
#include "ui/sound/PlaySoundTrigger.h"
#include "ui/sound/UIAudio.h"

namespace Module::UI {

// A sound hook that menus, buttons and components carry: a category of the context MType's sound table and the
// moment it plays. It keeps the table entry it found and looks it up again while that entry has no clip.
// Data: {"category": "<AudioCategory>", "trigger": "<PlaySoundTrigger>", "overrideVolume", "volume"}.
template <typename MType> class UISound : public ISoundUI {
public:
    AudioCategory category = AudioCategory::GeneralButton;
    PlaySoundTrigger trigger = PlaySoundTrigger::OnClick;
    bool overrideVolume = false;
    // -1: the entry's own volume.
    float volume = -1.0f;
    engine::Ref<engine::AudioSource> loopSource;

    UISound() = default;
    explicit UISound(AudioCategory category) : category(category), trigger(PlaySoundTrigger::Custom) {}
    UISound(AudioCategory category, PlaySoundTrigger trigger) : category(category), trigger(trigger) {}
    UISound(AudioCategory category, PlaySoundTrigger trigger, float volume)
        : category(category), trigger(trigger), volume(volume) {}

    void PlayDelayed(float delay) override { Play(HookVolume(), 1.0f, delay); }
    PlaySoundTrigger Trigger() const { return trigger; }
    void Play() { Play(HookVolume(), 1.0f, 0.0f); }
    void PlayPitchDelayed(float pitch, float delay) { Play(volume, pitch, delay); }

    virtual void Play(float playVolume, float pitch, float delay) {
        MenuSystem* system = MenuSystem::Instance();
        if (!system) {
            return;
        }
        if (!audio || !audio->clip) {
            audio = system->FindAudio<MType>(category);
        }
        if (!audio || !audio->clip || (!audio->alwaysPlay && !system->SFXSoundsActive())) {
            return;
        }
        if (!audio->loop) {
            audio->Play(playVolume, pitch, delay);
            return;
        }
        if (engine::AudioSource* source = loopSource.Get()) {
            source->SetVolume(playVolume <= 0.0f ? audio->volume : playVolume);
            if (!source->IsPlaying()) {
                source->Play();
            }
            return;
        }
        loopSource = audio->Play(playVolume, pitch, delay);
    }

    // Stops its looping sound; with destroy the looping source goes too (the next loop makes a new one).
    virtual void Stop(bool destroy = true) {
        engine::AudioSource* source = loopSource.Get();
        if (!source) {
            return;
        }
        source->Stop();
        if (destroy) {
            engine::Destroy(source);
            loopSource = nullptr;
        }
    }

    void Read(const engine::Json& data) {
        category = engine::ReadEnum(data, "category", AudioCategoryNames, category);
        trigger = engine::ReadEnum(data, "trigger", PlaySoundTriggerNames, trigger);
        overrideVolume = engine::JsonValue(data, "overrideVolume", overrideVolume);
        volume = engine::JsonValue(data, "volume", volume);
    }

private:
    // Without overrideVolume the hook plays at the entry's own volume.
    float HookVolume() {
        if (!overrideVolume) {
            volume = -1.0f;
        }
        return volume;
    }

    UIAudio* audio = nullptr;
};

} // namespace Module::UI
