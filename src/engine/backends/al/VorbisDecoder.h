#pragma once

#include "engine/backends/al/SoundDecoder.h"

#include <vorbis/vorbisfile.h>

namespace engine::al {

// Ogg Vorbis files through libvorbisfile.
class VorbisDecoder : public SoundDecoder {
public:
    // Null, with the reason, when the file is not an Ogg Vorbis stream.
    static std::unique_ptr<VorbisDecoder> Open(const std::filesystem::path& file, std::string& error);
    ~VorbisDecoder() override;

    long long Read(float* out, long long frameCount) override;
    bool Seek(long long frame) override;

private:
    VorbisDecoder() = default;

    OggVorbis_File file{};
    bool opened = false;
};

} // namespace engine::al
