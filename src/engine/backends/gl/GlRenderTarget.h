#pragma once

#include "engine/backends/gl/GlTexture.h"
#include "engine/math/Color32.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {

// An off-screen image to draw into: a colour texture others can sample and, when asked for, a depth buffer. With more
// than one sample per pixel, drawing goes into multisampled buffers that are resolved into the texture before it is
// sampled or read.
class GlRenderTarget {
public:
    GlRenderTarget(int width, int height, int depthBits, bool pointFilter, int samples = 1);
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    // False when the driver refused this combination of sizes and formats.
    bool Complete() const { return complete; }
    // Binds it for drawing; a multisampled target needs resolving afterwards.
    void Bind();
    // The single-sampled framebuffer holding the colour texture.
    GLuint Framebuffer() const { return framebuffer; }
    // The colour texture, resolved from the samples drawn since the last resolve.
    const GlTexture& Colour();
    int Width() const { return width; }
    int Height() const { return height; }
    // Samples per pixel the driver gave (1 without multisampling).
    int Samples() const { return samples; }
    void Resolve();

private:
    void MakeMultisampled(int depthBits, int asked);

    GlTexture colour;
    GLuint framebuffer = 0;
    GLuint depth = 0;
    GLuint multisampled = 0;
    GLuint multisampledColour = 0;
    GLuint multisampledDepth = 0;
    int width;
    int height;
    int samples = 1;
    bool complete = false;
    bool unresolved = false;
};

// The pixels of the bound framebuffer's rectangle, rows from the bottom.
std::vector<Color32> ReadPixels(int x, int y, int width, int height);

} // namespace engine::gl
