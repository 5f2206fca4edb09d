#pragma once

#include "engine/audio/AudioVoice.h"

#include <vector>

namespace engine {

// A sound output. The engine keeps the timing of every source itself (so sound follows the game bit for bit,
// headless or not) and hands the device, once a frame, the voices to be heard; a voice that is no longer listed has
// stopped or is paused.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // dspTime: seconds the engine's audio clock has run.
    virtual void Update(const std::vector<AudioVoice>& voices, double dspTime) = 0;
};

} // namespace engine
