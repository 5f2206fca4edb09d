/*
 * Decodes Ogg Vorbis through libvorbisfile into interleaved floats. Open takes channels, frequency
 * and length from the stream; Read and Seek then share the one file handle, which itself keeps the
 * playing position.
 */
#include "engine/backends/al/VorbisDecoder.h"

#include <algorithm>
#include <cstdio>

namespace engine::al {

std::unique_ptr<VorbisDecoder> VorbisDecoder::Open(const std::filesystem::path& path, std::string& error) {
    std::unique_ptr<VorbisDecoder> decoder(new VorbisDecoder());
    const int result = ov_fopen(path.c_str(), &decoder->file);
    if (result != 0) {
        error = "the sound file '" + path.string() + "' is not an Ogg Vorbis stream we can play (libvorbisfile error " +
                std::to_string(result) + ")";
        return nullptr;
    }
    // Set only after ov_fopen succeeds, because the destructor must not clear a handle that was
    // never opened.
    decoder->opened = true;
    const vorbis_info* info = ov_info(&decoder->file, -1);
    if (!info || info->channels < 1 || info->rate < 1) {
        error = "the sound file '" + path.string() + "' has no playable Vorbis stream";
        return nullptr;
    }
    decoder->channels = info->channels;
    decoder->frequency = static_cast<int>(info->rate);
    // ov_pcm_total answers a negative code for a stream that cannot seek; it becomes 0, and a
    // looping AlStream then does not go round.
    decoder->frames = std::max<long long>(ov_pcm_total(&decoder->file, -1), 0);
    return decoder;
}

VorbisDecoder::~VorbisDecoder() {
    if (opened) {
        ov_clear(&file);
    }
}

long long VorbisDecoder::Read(float* out, long long frameCount) {
    long long done = 0;
    while (done < frameCount) {
        float** planes = nullptr;
        int section = 0;
        // One call may give fewer frames than asked, so the loop goes on until the request is met
        // or the stream gives no more.
        const long got = ov_read_float(&file, &planes, static_cast<int>(std::min(frameCount - done, 4096LL)), &section);
        if (got <= 0) {
            // The end, or a hole in the stream: what was read is kept.
            break;
        }
        // A chained file may change its layout between sections; only the first section's channels are kept.
        const int sectionChannels = ov_info(&file, section)->channels;
        // The library hands out one array per channel, and they are woven together here: in
        // stereo, frame 3 of the request lands in out[6] and out[7].
        for (long i = 0; i < got; ++i) {
            for (int channel = 0; channel < channels; ++channel) {
                const float value = channel < sectionChannels ? planes[channel][i] : 0.0f;
                out[(done + i) * channels + channel] = std::clamp(value, -1.0f, 1.0f);
            }
        }
        done += got;
    }
    return done;
}

bool VorbisDecoder::Seek(long long frame) {
    return ov_pcm_seek(&file, std::clamp(frame, 0LL, frames)) == 0;
}

} // namespace engine::al
