#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "ui/sound/UIAudio.h"

#include <vector>

namespace Module::UI {

// The UI sounds of one context with its mixer groups. Content data: {"sounds": [<UIAudio>...],
// "sfxMixer": {"mixer", "group"}, "soundtrackMixer": {"mixer", "group"}, "soundtrack": "<clip asset>"}.
class UISoundTable {
public:
    engine::Ref<engine::AudioClip> soundtrack;
    engine::Ref<engine::AudioMixerGroup> sfxMixer;
    engine::Ref<engine::AudioMixerGroup> soundtrackMixer;
    std::vector<UIAudio> sounds;

    void Read(const engine::Json& data);
    // The first entry of the category, given the table's effects mixer; null when there is none.
    UIAudio* GetSound(AudioCategory category);
};

} // namespace Module::UI
