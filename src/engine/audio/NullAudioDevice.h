#pragma once

#include "engine/audio/IAudioDevice.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Plays nothing and remembers what would have been heard, so tests can check sounds headless.
class NullAudioDevice : public IAudioDevice {
public:
    // A voice as it was first heard.
    struct Started {
        std::uint64_t voiceId = 0;
        std::string clip;
        double dspTime = 0.0;
        double clipTime = 0.0;
        float gain = 0.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    void Update(const std::vector<AudioVoice>& voices, double dspTime) override;

    // Every voice that began to sound, in order (a paused voice that sounds again is not listed twice).
    const std::vector<Started>& StartedVoices() const { return started; }
    // The voices of the last update.
    const std::vector<AudioVoice>& Voices() const { return current; }
    // Whether a clip of that name was heard in the last update.
    bool IsSounding(std::string_view clipName) const;
    const AudioVoice* FindVoice(std::string_view clipName) const;

private:
    std::vector<Started> started;
    std::set<std::uint64_t> seen;
    std::vector<AudioVoice> current;
};

} // namespace engine
