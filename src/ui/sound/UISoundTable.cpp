/*
 * Fills one context's sound table from content data and finds its entries by category.
 */
#include "ui/sound/UISoundTable.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"

namespace Module::UI {

void UISoundTable::Read(const engine::Json& data) {
    // Data that is not an object leaves the table as it was. In an object, a missing soundtrack
    // clears the old one, while a missing mixer key keeps the old group.
    if (!data.is_object()) {
        return;
    }
    const std::string soundtrackName = engine::JsonValue<std::string>(data, "soundtrack", "");
    soundtrack = soundtrackName.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(soundtrackName);
    if (auto it = data.find("sfxMixer"); it != data.end()) {
        sfxMixer = engine::AudioMixer::LoadGroup(*it);
    }
    if (auto it = data.find("soundtrackMixer"); it != data.end()) {
        soundtrackMixer = engine::AudioMixer::LoadGroup(*it);
    }
    // Refilling the vector invalidates the pointers GetSound returned before.
    sounds.clear();
    if (auto it = data.find("sounds"); it != data.end() && it->is_array()) {
        for (const engine::Json& entry : *it) {
            sounds.push_back(entry.get<UIAudio>());
        }
    }
}

UIAudio* UISoundTable::GetSound(AudioCategory category) {
    for (UIAudio& entry : sounds) {
        if (entry.category == category) {
            // Set at each lookup, so the entry carries the group the table holds now.
            entry.mixer = sfxMixer;
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Module::UI
