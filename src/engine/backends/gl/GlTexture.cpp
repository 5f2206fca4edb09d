/*
 * Keeps one GL texture name and fills it from memory, from an image file, or from six files as a
 * cube map. Load and LoadCube decode through ReadImage into buffers that free themselves; Load
 * then hands its pixels to Upload, while LoadCube fills the faces itself. Both ways of filling go
 * through Recreate first, so the name suits its target. Filling binds the texture on whichever
 * unit is active, replacing what was bound there.
 */
#include "engine/backends/gl/GlTexture.h"

#include <stb_image.h>

#include <memory>

namespace engine::gl {

std::vector<Color32> Premultiplied(const Color32* pixels, std::size_t count) {
    std::vector<Color32> result(pixels, pixels + count);
    // Adding 127 before the division rounds to the nearest value: channel 200 at alpha 200 gives
    // 40127 / 255 = 157, where plain division would give 156. Alpha 255 leaves a channel as it was
    // and alpha 0 makes it 0.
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
    Recreate(GL_TEXTURE_2D);
    width = newWidth;
    height = newHeight;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = pointFilter ? GL_NEAREST : GL_LINEAR;
    // The texture has a single level, and GL's default minifying filter expects mipmaps; without
    // this the texture would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

namespace {

using Pixels = std::unique_ptr<stbi_uc, decltype(&stbi_image_free)>;

// Null, with the reason, when the file cannot be read. Flipped gives rows from the bottom, as 2D textures keep them.
Pixels ReadImage(const std::filesystem::path& file, bool flipped, int& width, int& height, std::string& error) {
    int channels = 0;
    // The flag is stb's for the whole process, so it goes back at once: every other reader of images wants them top
    // row first.
    stbi_set_flip_vertically_on_load(flipped ? 1 : 0);
    // Asking for 4 channels makes stb expand or reduce the file's own format to RGBA, so the count
    // it reports in channels is not needed.
    Pixels pixels(stbi_load(file.c_str(), &width, &height, &channels, 4), &stbi_image_free);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) {
        error = "the image '" + file.string() + "' could not be read: " + stbi_failure_reason();
    }
    return pixels;
}

} // namespace

void GlTexture::Recreate(GLenum wanted) {
    // A name once bound to one target cannot take another.
    if (target != wanted) {
        glDeleteTextures(1, &texture);
        glGenTextures(1, &texture);
        target = wanted;
    }
}

bool GlTexture::LoadCube(const std::array<std::filesystem::path, 6>& faces, std::string& error) {
    // This pointer type carries a function as its deleter and has no default constructor, so each
    // slot is spelled out; a null one frees nothing.
    std::array<Pixels, 6> images{Pixels(nullptr, &stbi_image_free), Pixels(nullptr, &stbi_image_free),
                                 Pixels(nullptr, &stbi_image_free), Pixels(nullptr, &stbi_image_free),
                                 Pixels(nullptr, &stbi_image_free), Pixels(nullptr, &stbi_image_free)};
    int size = 0;
    // All six faces are read and checked before the GL texture is touched, so a failure leaves the
    // earlier contents and size in place.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        int faceWidth = 0;
        int faceHeight = 0;
        // Cube faces are read top row first, as the cube map's face layout has them.
        images[i] = ReadImage(faces[i], false, faceWidth, faceHeight, error);
        if (!images[i]) {
            return false;
        }
        if (faceWidth != faceHeight || (i > 0 && faceWidth != size)) {
            error = "the cube face '" + faces[i].string() + "' is not a square of the other faces' size";
            return false;
        }
        size = faceWidth;
    }
    Recreate(GL_TEXTURE_CUBE_MAP);
    width = height = size;
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (std::size_t i = 0; i < images.size(); ++i) {
        // The six face targets are consecutive values starting at +x, so the index picks the face
        // and the order of the files matters.
        glTexImage2D(static_cast<GLenum>(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGBA8, size, size, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, images[i].get());
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps filtering at a face's border from wrapping round to its opposite edge.
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R}) {
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    }
    return true;
}

bool GlTexture::Load(const std::filesystem::path& file, std::string& error, bool premultiply) {
    int fileWidth = 0;
    int fileHeight = 0;
    const Pixels pixels = ReadImage(file, true, fileWidth, fileHeight, error);
    if (!pixels) {
        return false;
    }
    // Relies on Color32 being four bytes in the order r, g, b, a, as stb lays them out.
    const auto* colours = reinterpret_cast<const Color32*>(pixels.get());
    if (premultiply) {
        // The temporary vector lives until the end of this statement, so its data stays valid
        // throughout the upload.
        Upload(
            fileWidth, fileHeight,
            Premultiplied(colours, static_cast<std::size_t>(fileWidth) * static_cast<std::size_t>(fileHeight)).data());
    } else {
        Upload(fileWidth, fileHeight, colours);
    }
    return true;
}

void GlTexture::Bind(int unit) const {
    // The unit stays active afterwards, so a later Upload binds there too.
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(target, texture);
}

} // namespace engine::gl
