/*
 * Plays a long sound through a few OpenAL buffers that are refilled while the source plays. Start
 * seeks the decoder and queues the first blocks; Refill, called regularly, takes finished buffers
 * off the source, has Fill decode the next block into each and queues them again. Fill decodes
 * through the shared scratch space. Detach has to come before a new Start or the destructor, since
 * OpenAL refuses to rewrite or delete buffers still queued.
 */
#include "engine/backends/al/AlStream.h"

#include "engine/backends/al/AlPcm.h"

#include <cmath>

namespace engine::al {

AlStream::AlStream(std::unique_ptr<SoundDecoder> source) : decoder(std::move(source)) {
    alGenBuffers(BlockCount, buffers.data());
    // Rounded up to whole frames: 44100 Hz gives 11025 per block, so four blocks hold one second.
    const auto blockFrames = static_cast<std::size_t>(std::ceil(decoder->Frequency() * BlockSeconds));
    scratch.resize(blockFrames * static_cast<std::size_t>(decoder->Channels()));
}

AlStream::~AlStream() {
    alDeleteBuffers(BlockCount, buffers.data());
}

void AlStream::Start(ALuint source, double seconds, bool looping) {
    loop = looping;
    ended = false;
    const long long total = decoder->Frames();
    long long frame = std::llround(seconds * decoder->Frequency());
    if (loop && total > 0) {
        // A looping start past the end wraps round: frame 250 of 100 starts at 50.
        frame %= total;
    }
    decoder->Seek(frame);
    // The source loops nothing itself: the stream goes round by seeking.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    for (ALuint buffer : buffers) {
        if (!Fill(buffer)) {
            break;
        }
        alSourceQueueBuffers(source, 1, &buffer);
    }
    alSourcePlay(source);
}

bool AlStream::Fill(ALuint buffer) {
    if (ended) {
        return false;
    }
    const int channels = decoder->Channels();
    const long long wanted = static_cast<long long>(scratch.size()) / channels;
    long long got = decoder->Read(scratch.data(), wanted);
    // A block across the loop point is filled from both ends: with 11025 frames wanted and 5000
    // left, 6025 come from the start. A sound shorter than a block goes round several times.
    while (got < wanted && loop && decoder->Frames() > 0) {
        if (!decoder->Seek(0)) {
            break;
        }
        const long long more = decoder->Read(scratch.data() + got * channels, wanted - got);
        if (more == 0) {
            break;
        }
        got += more;
    }
    if (got == 0) {
        // Stays set until the next Start, so later calls return at once.
        ended = true;
        return false;
    }
    const AlPcm pcm = AlPcm::From(scratch.data(), got, channels);
    alBufferData(buffer, pcm.format, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)), decoder->Frequency());
    return true;
}

void AlStream::Refill(ALuint source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        if (Fill(buffer)) {
            alSourceQueueBuffers(source, 1, &buffer);
        }
    }
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Once Fill has nothing more and the last blocks are taken off, queued is 0 and the source
    // stays stopped.
    if (state == AL_STOPPED && queued > 0) {
        // Ran dry (frames came too late): go on from where the blocks are.
        alSourcePlay(source);
    }
}

void AlStream::Detach(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
}

} // namespace engine::al
