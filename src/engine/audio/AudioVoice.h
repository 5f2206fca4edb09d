#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>

namespace engine {

class AudioClip;

// One sound to be heard now, with everything the engine decided about it: a sound back end only has to play the
// clip from clipTime at this gain and rate, panned to the position.
struct AudioVoice {
    // The same for as long as the voice plays; a new play is a new id.
    std::uint64_t id = 0;
    const AudioClip* clip = nullptr;
    // Seconds into the clip.
    double clipTime = 0.0;
    // Source volume, one-shot scale, mixer groups, listener volume and distance together; may exceed 1.
    float gain = 1.0f;
    // Playback rate: the source's pitch with the doppler shift.
    float pitch = 1.0f;
    bool loop = false;
    // Relative to the listener, in its frame (x right, y up, z forward); zero for a 2D sound.
    Vector3 position;
    float spatialBlend = 0.0f;
    int priority = 128;
};

} // namespace engine
