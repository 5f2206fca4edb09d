#pragma once

#include <AL/al.h>

#include <cstdint>
#include <vector>

namespace engine::al {

// Float samples as OpenAL takes them: 16-bit, mono or stereo; more channels are folded into mono.
struct AlPcm {
    ALenum format = AL_FORMAT_MONO16;
    std::vector<std::int16_t> samples;

    static AlPcm From(const float* interleaved, long long frames, int channels);
    // Bytes of one frame in the format.
    static int FrameBytes(int channels) { return channels == 2 ? 4 : 2; }
};

} // namespace engine::al
