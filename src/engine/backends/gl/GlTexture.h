#pragma once

#include "engine/math/Color32.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// A 2D texture on the GPU, in RGBA with 8 bits a channel, rows from the bottom.
class GlTexture {
public:
    GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    void Upload(int width, int height, const Color32* pixels, bool pointFilter = false);
    // Reads a PNG, JPEG, TGA or BMP file; false, with the reason, when it cannot be read.
    bool Load(const std::filesystem::path& file, std::string& error);
    void Bind(int unit) const;

    GLuint Id() const { return texture; }
    int Width() const { return width; }
    int Height() const { return height; }
    std::uint64_t revision = 0;

private:
    GLuint texture = 0;
    int width = 0;
    int height = 0;
};

} // namespace engine::gl
