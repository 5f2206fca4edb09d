#pragma once

#include "engine/math/Color32.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// Each colour channel times alpha, which filtering and blending of UI need: a texel that is see-through then carries no
// colour into its neighbours.
std::vector<Color32> Premultiplied(const Color32* pixels, std::size_t count);

// A 2D texture on the GPU, in RGBA with 8 bits a channel, rows from the bottom.
class GlTexture {
public:
    GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    void Upload(int width, int height, const Color32* pixels, bool pointFilter = false);
    // Reads a PNG, JPEG, TGA or BMP file, premultiplied when asked; false, with the reason, when it cannot be read.
    bool Load(const std::filesystem::path& file, std::string& error, bool premultiply = false);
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
