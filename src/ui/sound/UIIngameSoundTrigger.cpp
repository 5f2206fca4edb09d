#include "ui/sound/UIIngameSoundTrigger.h"

namespace Module::UI {

void UIIngameSoundTrigger::Deserialize(const engine::Json& data) {
    if (data.is_object() && data.contains("sound")) {
        sound.Read(data["sound"]);
    }
}

void UIIngameSoundTrigger::Play(float delay) {
    if (delay > 0.0f) {
        sound.PlayDelayed(delay);
    } else {
        sound.Play();
    }
}

void UIIngameSoundTrigger::PlayOn(PlaySoundTrigger moment) {
    if (sound.Trigger() == moment) {
        sound.Play();
    }
}

void UIIngameSoundTrigger::OnEnable() {
    PlayOn(PlaySoundTrigger::OnEnabled);
}

void UIIngameSoundTrigger::OnStart() {
    PlayOn(PlaySoundTrigger::OnStart);
}

void UIIngameSoundTrigger::OnDisable() {
    PlayOn(PlaySoundTrigger::OnDisabled);
}

void UIIngameSoundTrigger::OnDestroy() {
    PlayOn(PlaySoundTrigger::OnDestroyed);
}

} // namespace Module::UI
