#pragma once

#include <filesystem>
#include <vector>

namespace al_test {

// A sine tone of the frequency and peak amplitude, mono.
std::vector<float> Tone(float hertz, float amplitude, float seconds, int sampleRate);

// Writes interleaved samples as a 16-bit PCM WAV file, or as Ogg Vorbis with libvorbisenc; false when it cannot.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels, int sampleRate);
bool WriteOggVorbis(const std::filesystem::path& file, const std::vector<float>& interleaved, int channels,
                    int sampleRate);

} // namespace al_test
