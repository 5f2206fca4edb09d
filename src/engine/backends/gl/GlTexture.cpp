#include "engine/backends/gl/GlTexture.h"

#include <stb_image.h>

#include <memory>

namespace engine::gl {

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

bool GlTexture::Load(const std::filesystem::path& file, std::string& error) {
    int fileWidth = 0;
    int fileHeight = 0;
    int channels = 0;
    // Images are stored top row first; textures start at the bottom.
    stbi_set_flip_vertically_on_load(1);
    std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load(file.c_str(), &fileWidth, &fileHeight, &channels, 4), &stbi_image_free);
    if (!pixels) {
        error = "the image '" + file.string() + "' could not be read: " + stbi_failure_reason();
        return false;
    }
    Upload(fileWidth, fileHeight, reinterpret_cast<const Color32*>(pixels.get()));
    return true;
}

void GlTexture::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace engine::gl
