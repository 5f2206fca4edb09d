/*
 * Makes OpenAL Soft write its sound to a WAV file and measures what was written. Folder writes the
 * configuration and names it in the environment, Read decodes the output into one vector for each
 * channel, and the Recording methods turn times in seconds into sample indices to find level,
 * onset and pitch.
 */
#include "engine/backends/support/WaveOutput.h"

#include "engine/backends/al/WavDecoder.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace backend_test {

const std::filesystem::path& WaveOutput::Folder() {
    static const testing_support::TempFolder folder;
    // A static initialiser runs once, so later calls just return the folder. The stream closes
    // when the lambda returns, which flushes the config to disk.
    static const bool configured = [] {
        const std::filesystem::path config = folder.Path() / "alsoft.conf";
        std::ofstream out(config);
        out << "[general]\n"
               "drivers = wave\n"
               "channels = stereo\n"
               "sample-type = int16\n"
               "frequency = "
            << Frequency
            << "\n"
               "period_size = 441\n"
               "hrtf = false\n"
               "output-limiter = false\n"
               "dither = false\n"
               "[wave]\n"
               "file = "
            << (folder.Path() / "output.wav").string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        return true;
    }();
    (void)configured;
    return folder.Path();
}

Recording WaveOutput::Read(std::string& error) {
    Recording recording;
    auto decoder = engine::al::WavDecoder::Open(Folder() / "output.wav", error);
    if (!decoder) {
        return recording;
    }
    recording.frequency = decoder->Frequency();
    const int channels = decoder->Channels();
    std::vector<float> frames(static_cast<std::size_t>(decoder->Frames() * channels));
    const long long got = decoder->Read(frames.data(), decoder->Frames());
    for (long long i = 0; i < got; ++i) {
        recording.left.push_back(frames[static_cast<std::size_t>(i * channels)]);
        // The samples are interleaved. A mono file has no second sample, so its single channel is
        // copied to the right as well.
        recording.right.push_back(frames[static_cast<std::size_t>(i * channels + (channels > 1 ? 1 : 0))]);
    }
    return recording;
}

float Recording::Rms(double from, double to, bool rightChannel) const {
    const std::vector<float>& channel = rightChannel ? right : left;
    // At 44100 Hz, 0.5 s is sample 22050. Negative times are raised to 0 first, because a negative
    // double cannot be converted to an unsigned index.
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * frequency);
    const auto last = std::min(channel.size(), static_cast<std::size_t>(std::max(0.0, to) * frequency));
    // An empty or reversed range counts as silence, which also avoids dividing by zero below.
    if (last <= first) {
        return 0.0f;
    }
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) {
        sum += static_cast<double>(channel[i]) * channel[i];
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(last - first)));
}

double Recording::Onset(float level, double after) const {
    for (auto i = static_cast<std::size_t>(std::max(0.0, after) * frequency); i < left.size(); ++i) {
        if (std::abs(left[i]) > level || std::abs(right[i]) > level) {
            return static_cast<double>(i) / frequency;
        }
    }
    return -1.0;
}

float Recording::Pitch(double from, double to) const {
    const auto first = static_cast<std::size_t>(std::max(0.0, from) * frequency);
    const auto last = std::min(left.size(), static_cast<std::size_t>(std::max(0.0, to) * frequency));
    int crossings = 0;
    for (std::size_t i = first + 1; i < last; ++i) {
        // One rising crossing is counted for each cycle. Half a second of a 440 Hz tone has about
        // 220, and 220 * 44100 / 22050 gives 440.
        crossings += left[i - 1] < 0.0f && left[i] >= 0.0f ? 1 : 0;
    }
    return last > first ? static_cast<float>(crossings * frequency) / static_cast<float>(last - first) : 0.0f;
}

} // namespace backend_test
