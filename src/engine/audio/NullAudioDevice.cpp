/*
 * Compares each frame's voice ids with those already seen to log first appearances, and keeps a
 * copy of the latest list for the lookups by clip name.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"

namespace engine {

void NullAudioDevice::Update(const std::vector<AudioVoice>& voices, double dspTime) {
    for (const AudioVoice& voice : voices) {
        // The insertion succeeds once per id, so the logged gain and pitch stay those of the first
        // update.
        if (seen.insert(voice.id).second) {
            started.push_back({voice.id, voice.clip ? voice.clip->Name() : std::string{}, dspTime, voice.clipTime,
                               voice.gain, voice.pitch, voice.loop});
        }
    }
    current = voices;
}

// Returns the first match; the pointer leads into current and holds until the next Update.
const AudioVoice* NullAudioDevice::FindVoice(std::string_view clipName) const {
    for (const AudioVoice& voice : current) {
        if (voice.clip && voice.clip->Name() == clipName) {
            return &voice;
        }
    }
    return nullptr;
}

bool NullAudioDevice::IsSounding(std::string_view clipName) const {
    return FindVoice(clipName) != nullptr;
}

} // namespace engine
