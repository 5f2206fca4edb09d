/*
 * Keeps the enabled listeners in one static list, next to the global pause flag and volume.
 * OnEnable appends and OnDisable erases, so the listener enabled earliest comes first in Active's
 * search.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct ListenerGlobals {
    std::vector<AudioListener*> enabled;
    bool paused = false;
    float volume = 1.0f;
};

// Built on first use, so it does not depend on the initialisation order of other statics.
ListenerGlobals& Globals() {
    static ListenerGlobals globals;
    return globals;
}

} // namespace

AudioListener* AudioListener::Active() {
    for (AudioListener* listener : Globals().enabled) {
        if (listener->IsActiveAndEnabled()) {
            return listener;
        }
    }
    return nullptr;
}

bool AudioListener::Paused() {
    return Globals().paused;
}

void AudioListener::SetPaused(bool paused) {
    Globals().paused = paused;
}

float AudioListener::Volume() {
    return Globals().volume;
}

void AudioListener::SetVolume(float volume) {
    Globals().volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() {
    Globals().enabled.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Globals().enabled, this);
}

// The list stays, since listeners remove themselves in OnDisable.
void AudioListener::ResetGlobals() {
    Globals().paused = false;
    Globals().volume = 1.0f;
}

} // namespace engine
