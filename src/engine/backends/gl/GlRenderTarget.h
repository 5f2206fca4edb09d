#pragma once

#include "engine/backends/gl/GlTexture.h"
#include "engine/math/Color32.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

// An off-screen image to draw into: a colour texture others can sample and, when asked for, a depth buffer.
class GlRenderTarget {
public:
    GlRenderTarget(int width, int height, int depthBits, bool pointFilter);
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    // False when the driver refused this combination of sizes and formats.
    bool Complete() const { return complete; }
    void Bind() const;
    GLuint Framebuffer() const { return framebuffer; }
    const GlTexture& Colour() const { return colour; }
    int Width() const { return width; }
    int Height() const { return height; }

private:
    GlTexture colour;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    int width;
    int height;
    bool complete = false;
};

// The pixels of the bound framebuffer's rectangle, rows from the bottom.
std::vector<Color32> ReadPixels(int x, int y, int width, int height);

} // namespace engine::gl
