/*
 * Encodes a picture as PNG in memory, then hands the finished bytes to the atomic file writer, so
 * a failed encoding never touches the file.
 */
#include "engine/backends/gl/PngFile.h"

#include "engine/storage/AtomicFile.h"

#include <stb_image_write.h>

#include <cstdint>

namespace engine::gl {

namespace {

// The encoder's output callback: context is the byte vector, which grows by each piece handed
// over.
void Append(void* context, void* data, int size) {
    auto& bytes = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* begin = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
}

} // namespace

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<Color32>& pixels,
              std::string& error) {
    // Widening before the multiplication keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    std::vector<std::uint8_t> bytes;
    // GL's rows start at the bottom; a PNG's at the top.
    stbi_flip_vertically_on_write(1);
    // Four channels and a stride of width * 4 rely on Color32 being four packed bytes.
    if (!stbi_write_png_to_func(Append, &bytes, width, height, 4, pixels.data(), width * 4)) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    const WriteResult result = AtomicFile::Write(file, bytes);
    if (!result.Succeeded()) {
        error = "'" + file.string() + "' could not be written: " + result.message;
    }
    return result.Succeeded();
}

} // namespace engine::gl
