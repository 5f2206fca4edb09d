/*
 * Plays the inherited sound hook, through its delayed path only when the delay is positive.
 */
#include "ui/sound/UIIngameSoundTrigger.h"

namespace Module::UI {

void UIIngameSoundTrigger::Play(float delay) {
    if (delay > 0.0f) {
        sound.PlayDelayed(delay);
    } else {
        sound.Play();
    }
}

} // namespace Module::UI
