/*
 * Generates a sine tone and writes float samples to WAV or Ogg Vorbis files for decoders to read
 * back. The WAV writer computes its sizes first and then writes header and samples in one pass.
 * The Vorbis writer feeds the encoder in chunks, collects its packets into Ogg pages and writes
 * each page as it is completed.
 */
#include "engine/backends/al/SoundFiles.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <numbers>

namespace al_test {

namespace {

// Low byte first, as RIFF requires, whatever the byte order of the machine. Put32 builds on it by
// sending the low half first.
void Put16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void Put32(std::ofstream& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value & 0xffff));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// Without flush, a page comes out only once enough data has gathered; with it, whatever is waiting
// is forced out, even as a short page.
void WritePages(ogg_stream_state& stream, std::ofstream& out, bool flush) {
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

} // namespace

std::vector<float> Tone(float hertz, float amplitude, float seconds, int sampleRate) {
    // Rounding keeps float error from dropping the last sample: 0.1 s at 22050 Hz is 2205 samples.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz * static_cast<float>(i) /
                                          static_cast<float>(sampleRate));
    }
    return samples;
}

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels, int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk, 8 of data header,
    // then the data. For 2205 stereo frames that is 36 + 8820 = 8856.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    // Format 1 is plain PCM. The fields after it are channels, sample rate, bytes per second,
    // bytes per frame and bits per sample, in that fixed order.
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(sampleRate));
    Put32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    // Clamping comes before scaling so that a sample beyond full scale saturates instead of
    // wrapping round. 0.5 becomes 16384 and -1 becomes -32767.
    for (float sample : interleaved) {
        Put16(out, static_cast<std::uint16_t>(
                       static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f))));
    }
    // A failed open leaves the stream failed through all the writes, so this one check covers it.
    return static_cast<bool>(out);
}

bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
                    int sampleRate) {
    std::ofstream out(file, std::ios::binary);
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, sampleRate, 0.6f) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Vorbis audio must begin on a fresh page, so the three header packets are flushed out before
    // any sound is encoded.
    WritePages(stream, out, true);

    // Takes every block the encoder has ready. It runs after each chunk, and again once the end is
    // marked, when the last blocks appear.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                WritePages(stream, out, false);
            }
        }
    };
    const long frames = static_cast<long>(interleaved.size() / static_cast<std::size_t>(channels));
    constexpr long Chunk = 1024;
    for (long start = 0; start < frames; start += Chunk) {
        // The last chunk is usually short: 44100 frames make 43 chunks of 1024 and one of 68.
        const long count = std::min(Chunk, frames - start);
        // The encoder wants one array per channel, so the interleaved samples are split up here.
        float** planes = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            for (int channel = 0; channel < channels; ++channel) {
                planes[channel][i] = interleaved[static_cast<std::size_t>((start + i) * channels + channel)];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    // No more samples: the encoder writes the last packets.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    WritePages(stream, out, true);
    // The block and the encoder state go before info, which the encoder state refers to.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(out);
}

} // namespace al_test
