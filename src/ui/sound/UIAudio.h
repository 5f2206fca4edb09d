#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "ui/sound/AudioCategory.h"

namespace engine {
class AudioSource;
}

namespace Module::UI {

// One entry of a UI sound table: a clip with its settings. Content data: {"category": "<AudioCategory>",
// "clip": "<clip asset>", "volume", "alwaysPlay", "loop"}; the table gives it its effects mixer.
struct UIAudio {
    AudioCategory category = AudioCategory::GeneralButton;
    engine::Ref<engine::AudioClip> clip;
    float volume = 1.0f;
    // Plays even when the sound effects are off.
    bool alwaysPlay = false;
    // Plays on the menu system's looping source.
    bool loop = false;
    engine::Ref<engine::AudioMixerGroup> mixer;

    // Plays through the menu system, the looping ones on its looping source; a volume of 0 or less means the
    // entry's own. The source used, or null when nothing played.
    engine::AudioSource* Play(float playVolume, float pitch, float delay);
    engine::AudioSource* Play() { return Play(volume, 1.0f, 0.0f); }
    engine::AudioSource* PlayDelayed(float delay) { return Play(volume, 1.0f, delay); }
    engine::AudioSource* PlayDelayed(float delay, float playVolume) { return Play(playVolume, 1.0f, delay); }
};

void from_json(const engine::Json& data, UIAudio& audio);

} // namespace Module::UI
