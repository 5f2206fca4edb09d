#pragma once

#include "engine/backends/gl/GlProgram.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace engine::gl {

class GlResources;

// The full-screen programs materials ask for by shader name: each covers its pass's viewport whatever the quad's
// pose (positions come from the quad's texture coordinates), so a camera rig's frame-buffer quad needs no fitting.
//   "FrameBuffer/Normal": the world image ("_MainTex") darkened by the scanline pattern ("_ScanlineTex", tiled by
//     its slot's scale and offset), screen particles ("_ParticleTex", colour premultiplied by its coverage in alpha)
//     over it tinted by "_DustColor" and the light of additive ones (colour beyond the coverage) added untinted,
//     faded to black by "_Transition" (0 none, 1 black).
//   "FrameBuffer/High", "FrameBuffer/Ultra": the same, graded per channel through "_RampTex" (256 x 1).
//   "MotionBlur": "_MainTex" blurred toward the centre by "_TurboVal", blended over what is drawn; nothing at 0.
class ScreenShaders {
public:
    // False, with the reason, when a program does not build.
    bool Build(std::string& error);
    // Whether a program by that name exists.
    bool Has(const std::string& name) const { return programs.contains(name); }
    // Draws the bound full-screen quad geometry's material with its named program; false when there is none.
    bool Use(const Material& material, GlResources& resources) const;

private:
    struct Program {
        GlProgram program;
        bool blended = false;
        GLint mainTex = -1, particleTex = -1, scanlineTex = -1, rampTex = -1, hasParticles = -1,
              scanlineScaleOffset = -1, dustColor = -1, transition = -1, turbo = -1;
    };
    bool Add(const std::string& name, const std::string& fragment, bool blended, std::string& error);

    std::map<std::string, std::unique_ptr<Program>> programs;
};

} // namespace engine::gl
