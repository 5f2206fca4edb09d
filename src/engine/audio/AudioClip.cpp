/*
 * Holds a sound's format, length and optional samples. Length is kept as a frame count, so a clip
 * built from JSON or from a duration can be timed without samples; SetData replaces the count with
 * the one its samples give.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, float lengthSeconds, int channelCount, int sampleRate) {
    SetName(std::move(name));
    channels = channelCount > 0 ? channelCount : 1;
    frequency = sampleRate > 0 ? sampleRate : 44100;
    // Half a second at 44100 Hz gives 22050 frames; a zero or negative length gives none.
    frameCount = lengthSeconds > 0.0f ? std::llround(static_cast<double>(lengthSeconds) * frequency) : 0;
}

bool AudioClip::SetData(int channelCount, int sampleRate, std::vector<float> interleaved) {
    // The channel test comes first because the remainder divides by it. Three samples in two
    // channels would leave half a frame.
    if (channelCount < 1 || sampleRate < 1 || interleaved.size() % static_cast<std::size_t>(channelCount) != 0) {
        Log::Error("Audio clip '{}': {} samples in {} channels at {} Hz are not a sound; data kept", Name(),
                   interleaved.size(), channelCount, sampleRate);
        return false;
    }
    channels = channelCount;
    frequency = sampleRate;
    frameCount = static_cast<long long>(interleaved.size() / static_cast<std::size_t>(channelCount));
    samples = std::move(interleaved);
    return true;
}

bool AudioClip::Deserialize(const Json& data) {
    if (!data.is_object()) {
        return false;
    }
    filePath = JsonValue<std::string>(data, "file", filePath);
    const int channelCount = JsonValue(data, "channels", channels);
    const int sampleRate = JsonValue(data, "frequency", frequency);
    const float length = JsonValue(data, "length", 0.0f);
    // Written as a negation so that a NaN length is refused too.
    if (channelCount < 1 || sampleRate < 1 || !(length >= 0.0f)) {
        Log::Error("Audio clip '{}': channels, frequency or length out of range", Name());
        return false;
    }
    channels = channelCount;
    frequency = sampleRate;
    frameCount = std::llround(static_cast<double>(length) * frequency);
    return true;
}

} // namespace engine
