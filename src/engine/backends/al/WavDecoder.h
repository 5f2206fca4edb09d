#pragma once

#include "engine/backends/al/SoundDecoder.h"

#include <cstdint>
#include <fstream>

namespace engine::al {

// RIFF WAVE files of integer PCM (8, 16, 24 or 32 bits) or 32-bit float samples, plain or in the extensible format.
class WavDecoder : public SoundDecoder {
public:
    // Null, with the reason, when the file is not such a WAV file.
    static std::unique_ptr<WavDecoder> Open(const std::filesystem::path& file, std::string& error);

    long long Read(float* out, long long frameCount) override;
    bool Seek(long long frame) override;

private:
    bool ReadHeader(std::string& error);

    std::ifstream stream;
    std::uint64_t dataStart = 0;
    int bitsPerSample = 16;
    bool isFloat = false;
    long long position = 0;
};

} // namespace engine::al
