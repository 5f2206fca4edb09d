#include "engine/backends/gl/GlTexture.h"

#include <stb_image.h>

#include <memory>

namespace engine::gl {

std::vector<Color32> Premultiplied(const Color32* pixels, std::size_t count) {
    std::vector<Color32> result(pixels, pixels + count);
    auto scale = [](std::uint8_t channel, std::uint8_t alpha) {
        return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
    };
    for (Color32& pixel : result) {
        pixel = Color32(scale(pixel.r, pixel.a), scale(pixel.g, pixel.a), scale(pixel.b, pixel.a), pixel.a);
    }
    return result;
}

GlTexture::GlTexture() {
    glGenTextures(1, &texture);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &texture);
}

void GlTexture::Upload(int newWidth, int newHeight, const Color32* pixels, bool pointFilter) {
    width = newWidth;
    height = newHeight;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = pointFilter ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

bool GlTexture::Load(const std::filesystem::path& file, std::string& error, bool premultiply) {
    int fileWidth = 0;
    int fileHeight = 0;
    int channels = 0;
    // Images are stored top row first; textures start at the bottom. The flag is stb's for the whole process, so it
    // goes back at once: every other reader of images wants them top row first.
    stbi_set_flip_vertically_on_load(1);
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(file.c_str(), &fileWidth, &fileHeight, &channels, 4), &stbi_image_free);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
        error = "the image '" + file.string() + "' could not be read: " + stbi_failure_reason();
        return false;
    }
    const auto* colours = reinterpret_cast<const Color32*>(pixels.get());
    if (premultiply) {
        Upload(
            fileWidth, fileHeight,
            Premultiplied(colours, static_cast<std::size_t>(fileWidth) * static_cast<std::size_t>(fileHeight)).data());
    } else {
        Upload(fileWidth, fileHeight, colours);
    }
    return true;
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace engine::gl
