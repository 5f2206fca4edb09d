/*
 * Picks the decoder for a sound file by its first four bytes, not by its extension, and passes the
 * path on so that the decoder opens the file anew for itself.
 */
#include "engine/backends/al/SoundDecoder.h"

#include "engine/backends/al/VorbisDecoder.h"
#include "engine/backends/al/WavDecoder.h"

#include <cstring>
#include <fstream>

namespace engine::al {

std::unique_ptr<SoundDecoder> SoundDecoder::Open(const std::filesystem::path& file, std::string& error) {
    char magic[4] = {};
    std::ifstream probe(file, std::ios::binary);
    // A file shorter than four bytes fails here too.
    if (!probe.read(magic, sizeof magic)) {
        error = "the sound file '" + file.string() + "' cannot be read";
        return nullptr;
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return VorbisDecoder::Open(file, error);
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        return WavDecoder::Open(file, error);
    }
    error = "the sound file '" + file.string() + "' is neither Ogg Vorbis nor WAV";
    return nullptr;
}

} // namespace engine::al
