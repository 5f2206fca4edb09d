/*
 * Converts interleaved float samples to 16-bit ones, keeping mono and stereo as they are and
 * averaging more channels down to mono.
 */
#include "engine/backends/al/AlPcm.h"

#include <algorithm>
#include <cmath>

namespace engine::al {

namespace {

std::int16_t ToShort(float value) {
    // Clamped first, since a value beyond 1 would not fit 16 bits; 0.5 becomes 16384 and -1
    // becomes -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

AlPcm AlPcm::From(const float* interleaved, long long frames, int channels) {
    AlPcm pcm;
    frames = std::max(frames, 0LL);
    if (channels == 1 || channels == 2) {
        pcm.format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        pcm.samples.resize(static_cast<std::size_t>(frames * channels));
        std::transform(interleaved, interleaved + frames * channels, pcm.samples.begin(), ToShort);
        return pcm;
    }
    pcm.format = AL_FORMAT_MONO16;
    pcm.samples.resize(static_cast<std::size_t>(frames));
    for (long long frame = 0; frame < frames; ++frame) {
        float sum = 0.0f;
        for (int channel = 0; channel < channels; ++channel) {
            sum += interleaved[frame * channels + channel];
        }
        // Dividing by the channel count keeps the level in range: four channels at 0.5 sum to 2
        // and give 0.5.
        pcm.samples[static_cast<std::size_t>(frame)] = ToShort(sum / static_cast<float>(channels));
    }
    return pcm;
}

} // namespace engine::al
