#pragma once

#include "engine/audio/IAudioDevice.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioMixer;
class AudioSource;

// Keeps the audio clock and every source's timing, and once a frame (after drawing) hands the device the voices
// to be heard: each source's clip and one-shots with gain from its volume, mixer groups, the listener's volume and
// the distance to the listener, pitch with the doppler shift, position relative to the listener. When more voices
// play than the device has, the most important (lowest priority number, then loudest) are heard; the rest keep time
// silently. The clock runs on unscaled frame time, so it repeats bit for bit headless.
class AudioSystem {
public:
    static constexpr int MaxRealVoices = 32;
    static constexpr float SpeedOfSound = 343.3f;

    // The sound output from now on; null means the null device.
    static void SetDevice(std::shared_ptr<IAudioDevice> device);
    static IAudioDevice& Device();

    // Seconds the audio clock has run since the engine booted.
    static double DspTime();
    // What the frame loop runs once a frame: advances the clock by the frame's unscaled time and updates the device.
    static void Update();

    // Component and asset hooks.
    static void RegisterSource(AudioSource& source);
    static void UnregisterSource(AudioSource& source);
    static void RegisterMixer(AudioMixer& mixer);
    static void UnregisterMixer(AudioMixer& mixer);
    static std::uint64_t NextVoiceId();

private:
    friend class Engine;
    static void Install();
    static void Reset();
};

} // namespace engine
