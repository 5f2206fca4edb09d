#pragma once

#include "engine/resources/Asset.h"

#include <string>
#include <vector>

namespace engine {

// Decoded sound: interleaved float samples (-1..1) per channel at a sample rate. A clip asset names its sound file;
// the sound back end's loader decodes it. Headless a clip may carry only its length, which is all the timing needs.
// Data ("<name>.json"): {"file": "<path below content/>", "length": seconds, "channels": 1, "frequency": 44100}.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    // Silence of the given length, for tests and generated sounds.
    AudioClip(std::string name, float lengthSeconds, int channels = 1, int frequency = 44100);

    // Refused (false, logged) for fewer than one channel, a rate below 1 or samples that do not fill whole frames.
    bool SetData(int channelCount, int sampleRate, std::vector<float> interleaved);
    const std::vector<float>& Data() const { return samples; }

    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    // Sample frames (one sample per channel each).
    long long Samples() const { return frameCount; }
    float Length() const { return frequency > 0 ? static_cast<float>(frameCount) / frequency : 0.0f; }
    const std::string& FilePath() const { return filePath; }

    bool Deserialize(const Json& data) override;

private:
    std::vector<float> samples;
    long long frameCount = 0;
    int channels = 1;
    int frequency = 44100;
    std::string filePath;
};

} // namespace engine
