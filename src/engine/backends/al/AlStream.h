#pragma once

#include "engine/backends/al/SoundDecoder.h"

#include <AL/al.h>

#include <array>
#include <memory>
#include <vector>

namespace engine::al {

// A long sound (music) played from its file a few blocks ahead, so it is never decoded whole: blocks are queued on
// one source and refilled as it finishes them; a looping stream goes back to the start of the file at its end.
class AlStream {
public:
    static constexpr int BlockCount = 4;
    static constexpr double BlockSeconds = 0.25;

    explicit AlStream(std::unique_ptr<SoundDecoder> decoder);
    AlStream(const AlStream&) = delete;
    AlStream& operator=(const AlStream&) = delete;
    // The source must have been stopped and emptied first (Detach).
    ~AlStream();

    // Queues the first blocks from the seconds into the sound on the source and plays it.
    void Start(ALuint source, double seconds, bool loop);
    void SetLoop(bool value) { loop = value; }
    // Queues blocks for those the source finished; plays on when the source ran dry before its end.
    void Refill(ALuint source);
    // Stops the source and takes the blocks off it.
    void Detach(ALuint source);

private:
    // Decodes the next block into the buffer; false at the end of a sound that does not loop.
    bool Fill(ALuint buffer);

    std::unique_ptr<SoundDecoder> decoder;
    std::array<ALuint, BlockCount> buffers{};
    std::vector<float> scratch;
    bool loop = false;
    bool ended = false;
};

} // namespace engine::al
