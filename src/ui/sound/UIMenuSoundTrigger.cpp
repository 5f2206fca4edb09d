/*
 * Reads a delay on top of the base trigger's data and plays the inherited sound hook after it; a
 * zero or negative delay plays at once.
 */
#include "ui/sound/UIMenuSoundTrigger.h"

namespace Module::UI {

void UIMenuSoundTrigger::Deserialize(const engine::Json& data) {
    UISoundTrigger<Main>::Deserialize(data);
    delay = engine::JsonValue(data, "delay", delay);
}

void UIMenuSoundTrigger::Play() {
    if (delay > 0.0f) {
        sound.PlayDelayed(delay);
    } else {
        sound.Play();
    }
}

} // namespace Module::UI
