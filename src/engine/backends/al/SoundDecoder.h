#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine::al {

// Reads a sound file as interleaved float samples (-1..1), a block at a time, so long music is never decoded whole.
class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    // The decoder for the file (Ogg Vorbis or WAV, told by its first bytes), or null with the reason.
    static std::unique_ptr<SoundDecoder> Open(const std::filesystem::path& file, std::string& error);

    int Channels() const { return channels; }
    int Frequency() const { return frequency; }
    // Sample frames in the file (one sample per channel each).
    long long Frames() const { return frames; }

    // Up to frameCount frames into out (frameCount x Channels() floats); answers how many, 0 at the end or on a
    // damaged stream.
    virtual long long Read(float* out, long long frameCount) = 0;
    // Moves to the frame (kept within the file); false when the file cannot seek there.
    virtual bool Seek(long long frame) = 0;

protected:
    int channels = 1;
    int frequency = 44100;
    long long frames = 0;
};

} // namespace engine::al
