/*
 * Writes small sound files into the fixture's folder, opens them with SoundDecoder and compares
 * what comes back with the samples that went in. WAV must match almost exactly, Ogg Vorbis only
 * closely, and files that hold no usable sound must fail to open with an error naming the file.
 */
#include "engine/backends/al/SoundDecoder.h"
#include "engine/backends/al/AlTest.h"
#include "engine/backends/al/SoundFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

using al_test::AlTest;
using engine::al::SoundDecoder;

std::vector<float> ReadAll(SoundDecoder& decoder) {
    std::vector<float> samples(static_cast<std::size_t>(decoder.Frames() * decoder.Channels()));
    // Read returns frames, not floats. Shrinking to what was delivered makes a short read show up
    // as a wrong size in the caller's check.
    samples.resize(static_cast<std::size_t>(decoder.Read(samples.data(), decoder.Frames()) * decoder.Channels()));
    return samples;
}

// Root mean square over first up to but not including last, which must be greater than first or
// the division is by zero. A sine of peak 0.5 gives about 0.354.
float Rms(const std::vector<float>& samples, std::size_t first, std::size_t last) {
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(samples[i]) * samples[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

TEST(SoundDecoderTest, WavFileDecodesToItsSamples) {
    const std::vector<float> tone = al_test::Tone(440.0f, 0.5f, 0.1f, 22050);
    std::vector<float> stereo;
    for (float sample : tone) {
        // The right channel is the left negated, so swapped or mixed channels cannot pass.
        stereo.insert(stereo.end(), {sample, -sample});
    }
    const auto file = AlTest::Folder() / "tone.wav";
    ASSERT_TRUE(al_test::WriteWav(file, stereo, 2, 22050));
    std::string error;
    auto decoder = SoundDecoder::Open(file, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Channels(), 2);
    EXPECT_EQ(decoder->Frequency(), 22050);
    EXPECT_EQ(decoder->Frames(), static_cast<long long>(tone.size()));
    const std::vector<float> decoded = ReadAll(*decoder);
    ASSERT_EQ(decoded.size(), stereo.size());
    for (std::size_t i = 0; i < stereo.size(); ++i) {
        // The tolerance of about 0.000031 covers rounding to 16 bits (up to 0.000015) plus a
        // decoder dividing by 32768 where WriteWav multiplied by 32767 (another 0.000015 at the
        // peak of 0.5).
        ASSERT_NEAR(decoded[i], stereo[i], 1.0f / 32000.0f) << i;
    }
    // Seeking lands on the frame.
    ASSERT_TRUE(decoder->Seek(100));
    // ReadAll left the decoder at the end, so the seek went backwards. One stereo frame fills both
    // floats, left first.
    float frame[2];
    ASSERT_EQ(decoder->Read(frame, 1), 1);
    EXPECT_NEAR(frame[0], tone[100], 1.0f / 32000.0f);
}

TEST(SoundDecoderTest, OggVorbisFileDecodesToTheSameSound) {
    const std::vector<float> tone = al_test::Tone(440.0f, 0.5f, 1.0f, 44100);
    const auto file = AlTest::Folder() / "tone.ogg";
    ASSERT_TRUE(al_test::WriteOggVorbis(file, tone, 1, 44100));
    std::string error;
    auto decoder = SoundDecoder::Open(file, error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->Channels(), 1);
    EXPECT_EQ(decoder->Frequency(), 44100);
    EXPECT_EQ(decoder->Frames(), static_cast<long long>(tone.size()));
    const std::vector<float> decoded = ReadAll(*decoder);
    ASSERT_EQ(decoded.size(), tone.size());
    // Lossy, but the same tone at the same level and phase.
    EXPECT_NEAR(Rms(decoded, 4410, 39690), 0.5f / std::sqrt(2.0f), 0.01f);
    // Equal levels would not reveal a shift in time, but subtracting sample by sample does. Both
    // measurements skip the first and last 0.1 s, 4410 of the 44100 samples at each end.
    std::vector<float> difference(tone.size());
    for (std::size_t i = 0; i < tone.size(); ++i) {
        difference[i] = decoded[i] - tone[i];
    }
    EXPECT_LT(Rms(difference, 4410, 39690), 0.02f);
}

TEST(SoundDecoderTest, FilesThatAreNotSoundAreRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Strings with zero bytes inside are given their length, since building them from the bare
    // literal would stop at the first zero.
    const Case cases[] = {
        {"empty.wav", ""},
        {"text.wav", "hello, this is not a sound"},
        {"riff-only.wav", std::string("RIFF\x04\0\0\0WAVE", 12)},
        {"bad-format.wav",
         std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x44\xac\0\0\0\0\0\0\x02\0\x10\0", 36)},
        {"broken.ogg", "OggS and then nothing of a stream"},
    };
    for (const Case& file : cases) {
        const auto path = AlTest::Folder() / file.name;
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Open reads it.
        std::ofstream(path, std::ios::binary) << file.bytes;
        std::string error;
        EXPECT_FALSE(SoundDecoder::Open(path, error)) << file.name;
        EXPECT_NE(error.find(file.name), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(SoundDecoder::Open(AlTest::Folder() / "missing.ogg", error));
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
}

} // namespace
