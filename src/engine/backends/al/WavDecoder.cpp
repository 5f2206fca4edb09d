/*
 * Reads WAV files by walking their chunks and turning raw sample bytes into floats on demand. Open
 * runs ReadHeader, which takes the layout from the format chunk and stops at the data chunk,
 * leaving the stream at the first sample. Read decodes onwards from there, and Seek moves the
 * stream and position together. The sample layout is checked once in the header, and Sample relies
 * on that check.
 */
#include "engine/backends/al/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace engine::al {

namespace {

constexpr std::uint16_t PcmFormat = 1;
constexpr std::uint16_t FloatFormat = 3;
constexpr std::uint16_t ExtensibleFormat = 0xFFFE;
constexpr int MaxChannels = 8;

// Built byte by byte, so the result does not depend on the host's byte order. The top byte is
// widened first, since shifting it as an int could reach the sign bit.
std::uint32_t Little32(const unsigned char* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

std::uint16_t Little16(const unsigned char* bytes) {
    return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

// Integers are divided by the size of their lowest value, so that value gives exactly -1 and none
// goes above 1. Float input may lie beyond that range and is clamped instead.
float Sample(const unsigned char* bytes, int bits, bool isFloat) {
    if (isFloat) {
        float value = 0.0f;
        const std::uint32_t raw = Little32(bytes);
        std::memcpy(&value, &raw, sizeof value);
        return std::clamp(value, -1.0f, 1.0f);
    }
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 192 gives 0.5.
        return (static_cast<int>(bytes[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(Little16(bytes)) / 32768.0f;
    case 24: {
        // The three bytes go to the top of the word so that the shift back by 8 extends the sign:
        // 0xFFFFFF becomes 0xFFFFFF00, then -1.
        const auto shifted = static_cast<std::int32_t>((static_cast<std::uint32_t>(bytes[0]) << 8) |
                                                       (static_cast<std::uint32_t>(bytes[1]) << 16) |
                                                       (static_cast<std::uint32_t>(bytes[2]) << 24));
        return (shifted >> 8) / 8388608.0f;
    }
    default:
        return static_cast<std::int32_t>(Little32(bytes)) / 2147483648.0f;
    }
}

} // namespace

std::unique_ptr<WavDecoder> WavDecoder::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<WavDecoder> decoder(new WavDecoder());
    decoder->stream.open(file, std::ios::binary);
    if (!decoder->stream) {
        error = "the sound file '" + file.string() + "' cannot be opened";
        return nullptr;
    }
    if (!decoder->ReadHeader(error)) {
        error = "the sound file '" + file.string() + "' is not a WAV file we can play: " + error;
        return nullptr;
    }
    return decoder;
}

bool WavDecoder::ReadHeader(std::string& error) {
    stream.seekg(0, std::ios::end);
    const auto fileSize = static_cast<std::uint64_t>(stream.tellg());
    stream.seekg(0);
    unsigned char riff[12];
    if (!stream.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        error = "no RIFF WAVE header";
        return false;
    }
    bool haveFormat = false;
    int blockAlign = 0;
    unsigned char chunk[8];
    while (stream.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const std::uint64_t size = Little32(chunk + 4);
        const std::uint64_t start = static_cast<std::uint64_t>(stream.tellg());
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            std::array<unsigned char, 40> format{};
            // At most the 40 bytes of the extensible layout are read. The rest of a longer chunk
            // is passed over by the seek at the loop's end, which counts from start.
            if (size < 16 || !stream.read(reinterpret_cast<char*>(format.data()), std::min<std::uint64_t>(size, 40))) {
                error = "a short format chunk";
                return false;
            }
            std::uint16_t tag = Little16(&format[0]);
            if (tag == ExtensibleFormat && size >= 26) {
                // The sub-format's first two bytes are the plain format tag.
                tag = Little16(&format[24]);
            }
            channels = Little16(&format[2]);
            frequency = static_cast<int>(Little32(&format[4]));
            blockAlign = Little16(&format[12]);
            bitsPerSample = Little16(&format[14]);
            isFloat = tag == FloatFormat;
            const bool knownBits =
                isFloat ? bitsPerSample == 32
                        : (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32);
            if ((tag != PcmFormat && tag != FloatFormat) || !knownBits) {
                error = "format " + std::to_string(tag) + " with " + std::to_string(bitsPerSample) + " bits";
                return false;
            }
            // blockAlign must agree with the other fields: 16-bit stereo gives 2 x 2 = 4. This
            // also keeps it above zero for the division that counts the frames.
            if (channels < 1 || channels > MaxChannels || frequency < 1 ||
                blockAlign != channels * (bitsPerSample / 8)) {
                error = "a format chunk that does not add up";
                return false;
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count needs blockAlign, so the format has to be known by now.
            if (!haveFormat) {
                error = "sound data before its format";
                return false;
            }
            // A writer that never finished leaves the size open: the data then runs to the end of the file.
            const std::uint64_t available = fileSize - start;
            dataStart = start;
            frames = static_cast<long long>(std::min(size, available) / static_cast<std::uint64_t>(blockAlign));
            position = 0;
            return true;
        }
        // Chunks are padded to an even length that their size leaves out: a size of 5 moves on by
        // 6 bytes.
        stream.seekg(static_cast<std::streamoff>(start + size + (size & 1)));
    }
    error = haveFormat ? "no sound data" : "no format chunk";
    return false;
}

long long WavDecoder::Read(float* out, long long frameCount) {
    // Stops at the end of the data chunk, so that chunks after it are not played as sound.
    const long long wanted = std::clamp(frameCount, 0LL, frames - position);
    if (wanted == 0) {
        return 0;
    }
    const int bytesPerSample = bitsPerSample / 8;
    std::vector<unsigned char> raw(static_cast<std::size_t>(wanted * channels * bytesPerSample));
    stream.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size()));
    // A frame cut off by the end of the file is dropped.
    const long long got = stream.gcount() / (channels * bytesPerSample);
    for (long long i = 0; i < got * channels; ++i) {
        out[i] = Sample(raw.data() + i * bytesPerSample, bitsPerSample, isFloat);
    }
    position += got;
    if (got < wanted) {
        // A short read sets the end and fail flags, which would make later reads fail.
        stream.clear();
    }
    return got;
}

bool WavDecoder::Seek(long long frame) {
    position = std::clamp(frame, 0LL, frames);
    stream.clear();
    stream.seekg(
        static_cast<std::streamoff>(dataStart + static_cast<std::uint64_t>(position) * channels * (bitsPerSample / 8)));
    return static_cast<bool>(stream);
}

} // namespace engine::al
