/*
 * Creates and manages the framebuffers behind an off-screen image. The colour texture always hangs
 * on a single-sampled framebuffer; with multisampling, a second framebuffer takes the drawing and
 * Resolve copies it into the texture. Bind marks the texture as out of date, and Colour resolves
 * before handing it out, whereas a caller that reads through Framebuffer has to call Resolve
 * itself.
 */
#include "engine/backends/gl/GlRenderTarget.h"

#include "engine/core/Log.h"

namespace engine::gl {

namespace {

GLenum DepthFormat(int depthBits) {
    // Asking for 16 bits or fewer gives 16, anything above gives 24: 17 and 32 both end up as 24.
    return depthBits > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
}

} // namespace

GlRenderTarget::GlRenderTarget(int width, int height, int depthBits, bool pointFilter, int samples)
    : width(width), height(height) {
    colour.Upload(width, height, nullptr, pointFilter);
    // These calls change whichever texture is bound, so they depend on Upload leaving the colour
    // texture bound.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.Id(), 0);
    // With several samples the depth buffer belongs to the multisampled framebuffer, and this one
    // only receives resolved colour.
    if (depthBits > 0 && samples <= 1) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        MakeMultisampled(depthBits, samples);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Builds the second framebuffer with the asked number of samples, cut to the driver's limit: 8
// asked with a limit of 4 gives 4. When that fails, everything made here is removed and the
// single-sampled framebuffer gets the depth buffer the constructor left out.
void GlRenderTarget::MakeMultisampled(int depthBits, int asked) {
    GLint most = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    const GLsizei count = asked < most ? asked : most;
    glGenFramebuffers(1, &multisampled);
    glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
    glGenRenderbuffers(1, &multisampledColour);
    glBindRenderbuffer(GL_RENDERBUFFER, multisampledColour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, multisampledColour);
    if (depthBits > 0) {
        glGenRenderbuffers(1, &multisampledDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, multisampledDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, DepthFormat(depthBits), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, multisampledDepth);
    }
    GLint given = 1;
    // This asks the renderbuffer bound last, which is the depth buffer if there is one and
    // otherwise the colour buffer.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &given);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE && given > 1) {
        samples = given;
        return;
    }
    // The driver cannot multisample this target: it is drawn with one sample, and a depth buffer of its own.
    Log::Warning("A {}x{} target cannot take {} samples; it is drawn without multisampling", width, height, asked);
    glDeleteFramebuffers(1, &multisampled);
    glDeleteRenderbuffers(1, &multisampledColour);
    glDeleteRenderbuffers(1, &multisampledDepth);
    // Zero ids make Bind choose the plain framebuffer and keep the destructor from deleting these
    // again.
    multisampled = multisampledColour = multisampledDepth = 0;
    if (depthBits > 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
}

GlRenderTarget::~GlRenderTarget() {
    glDeleteFramebuffers(1, &framebuffer);
    for (GLuint buffer : {depth, multisampledColour, multisampledDepth}) {
        if (buffer) {
            glDeleteRenderbuffers(1, &buffer);
        }
    }
    if (multisampled) {
        glDeleteFramebuffers(1, &multisampled);
    }
}

void GlRenderTarget::Bind() {
    if (multisampled) {
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
        // From here the samples may be newer than the texture, until Resolve clears the flag.
        unresolved = true;
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
}

// Averages the samples into the colour texture, at most once after each Bind. The framebuffer that
// was bound for drawing is bound again afterwards, for reading as well as drawing.
void GlRenderTarget::Resolve() {
    if (!unresolved) {
        return;
    }
    unresolved = false;
    GLint drawing = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    // A blit is clipped by the scissor rectangle, so a test left on by a pass would resolve only
    // part of the image.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    if (scissor) {
        glEnable(GL_SCISSOR_TEST);
    }
}

const GlTexture& GlRenderTarget::Colour() {
    Resolve();
    return colour;
}

std::vector<Color32> ReadPixels(int x, int y, int width, int height) {
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // The driver writes four bytes per pixel, in the order red, green, blue, alpha, straight into
    // the vector, so Color32 must have exactly that layout.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

} // namespace engine::gl
