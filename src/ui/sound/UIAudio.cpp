/*
 * Plays a sound entry through the menu system and reads entries from content data; a missing clip
 * or menu system is logged and yields null.
 */
#include "ui/sound/UIAudio.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "ui/menus/MenuSystem.h"

namespace Module::UI {

engine::AudioSource* UIAudio::Play(float playVolume, float pitch, float delay) {
    if (!clip) {
        engine::Log::Error("clip yok");
        return nullptr;
    }
    MenuSystem* system = MenuSystem::Instance();
    if (!system) {
        engine::Log::Error("MenuSystem yok");
        return nullptr;
    }
    // Muted effects are an ordinary outcome, so null is returned without a log entry.
    if (!alwaysPlay && !system->SFXSoundsActive()) {
        return nullptr;
    }
    // With an entry volume of 0.8, a request of 0 plays at 0.8 and one of 0.3 at 0.3.
    const float used = playVolume <= 0.0f ? volume : playVolume;
    return loop ? system->PlayLoopSound(clip.Get(), mixer.Get(), used, pitch, delay)
                : system->PlaySound(clip.Get(), mixer.Get(), used, pitch, delay);
}

void from_json(const engine::Json& data, UIAudio& audio) {
    audio.category = engine::ReadEnum(data, "category", AudioCategoryNames, audio.category);
    const std::string clipName = engine::JsonValue<std::string>(data, "clip", "");
    // An absent or empty name clears the clip, whereas the other fields fall back to their present
    // values. The mixer is not read here.
    audio.clip = clipName.empty() ? nullptr : engine::Resources::Load<engine::AudioClip>(clipName);
    audio.volume = engine::JsonValue(data, "volume", audio.volume);
    audio.alwaysPlay = engine::JsonValue(data, "alwaysPlay", audio.alwaysPlay);
    audio.loop = engine::JsonValue(data, "loop", audio.loop);
}

} // namespace Module::UI
