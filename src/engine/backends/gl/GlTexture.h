#pragma once

#include "engine/math/Color32.h"

#include <epoxy/gl.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::gl {

// Each colour channel times alpha, which filtering and blending of UI need: a texel that is see-through then carries no
// colour into its neighbours.
std::vector<Color32> Premultiplied(const Color32* pixels, std::size_t count);

// A 2D texture on the GPU, in RGBA with 8 bits a channel, rows from the bottom; or a cube map of six square faces.
class GlTexture {
public:
    GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;
    ~GlTexture();

    void Upload(int width, int height, const Color32* pixels, bool pointFilter = false);
    // Reads a PNG, JPEG, TGA or BMP file, premultiplied when asked; false, with the reason, when it cannot be read.
    bool Load(const std::filesystem::path& file, std::string& error, bool premultiply = false);
    // The six faces (+x, -x, +y, -y, +z, -z) as a cube map; false, with the reason, when a face cannot be read or
    // the faces are not squares of one size.
    bool LoadCube(const std::array<std::filesystem::path, 6>& faces, std::string& error);
    void Bind(int unit) const;
    bool IsCube() const { return target == GL_TEXTURE_CUBE_MAP; }

    GLuint Id() const { return texture; }
    int Width() const { return width; }
    int Height() const { return height; }
    std::uint64_t revision = 0;

private:
    // A new name when the texture changes between flat and cube.
    void Recreate(GLenum wanted);

    GLuint texture = 0;
    GLenum target = GL_TEXTURE_2D;
    int width = 0;
    int height = 0;
};

} // namespace engine::gl
