#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace backend_test {

// What OpenAL Soft's file output wrote while a device was open, from the moment the device started. Levels and
// times are read from the left channel unless the right one is asked for.
struct Recording {
    std::vector<float> left;
    std::vector<float> right;
    int frequency = 0;

    // Root mean square level between the two times (seconds from the start).
    float Rms(double from, double to, bool rightChannel = false) const;
    // When either channel first rises above the level, at or after the time; negative when neither does.
    double Onset(float level, double after = 0.0) const;
    // The frequency of a steady tone between the two times, from its rising zero crossings.
    float Pitch(double from, double to) const;
    double Seconds() const { return frequency > 0 ? static_cast<double>(left.size()) / frequency : 0.0; }
};

// OpenAL Soft's "wave" back end writing to a WAV file, set up by a config file named in ALSOFT_CONF. OpenAL Soft
// reads its configuration once, at its first call in the process, so this comes before any device opens.
class WaveOutput {
public:
    static constexpr int Frequency = 44100;

    // The folder, lasting as long as the process, that holds the config and the output; configures on first use.
    static const std::filesystem::path& Folder();
    // What the last device wrote, once it has closed (the file output finishes its header then); empty, with the
    // reason, when the file cannot be read.
    static Recording Read(std::string& error);
};

} // namespace backend_test
