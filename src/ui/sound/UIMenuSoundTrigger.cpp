#include "ui/sound/UIMenuSoundTrigger.h"

namespace Module::UI {

void UIMenuSoundTrigger::Deserialize(const engine::Json& data) {
    delay = engine::JsonValue(data, "delay", delay);
    if (data.is_object() && data.contains("sound")) {
        sound.Read(data["sound"]);
    }
}

void UIMenuSoundTrigger::Play() {
    if (delay > 0.0f) {
        sound.PlayDelayed(delay);
    } else {
        sound.Play();
    }
}

void UIMenuSoundTrigger::PlayOn(PlaySoundTrigger moment) {
    if (sound.Trigger() == moment) {
        Play();
    }
}

void UIMenuSoundTrigger::OnEnable() {
    PlayOn(PlaySoundTrigger::OnEnabled);
}

void UIMenuSoundTrigger::OnStart() {
    PlayOn(PlaySoundTrigger::OnStart);
}

void UIMenuSoundTrigger::OnDisable() {
    PlayOn(PlaySoundTrigger::OnDisabled);
}

void UIMenuSoundTrigger::OnDestroy() {
    PlayOn(PlaySoundTrigger::OnDestroyed);
}

} // namespace Module::UI
