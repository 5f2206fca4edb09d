#pragma once

namespace engine {
class Material;
}

namespace engine::gl {

// How a particle material's colour meets what is drawn, by its shader name:
//   "ScreenParticle": over it by alpha, keeping the particles' coverage in the target's alpha (colour premultiplied
//     by it), so a composite can lay them over the world; blended plainly, alpha would be squared on a clear target.
//   "Particles/Additive": added (colour times alpha) and never counted as coverage, so light adds up and a composite
//     tells it from coverage as colour beyond the alpha.
//   anything else: over it by alpha.
class ParticleBlend {
public:
    static constexpr const char* ScreenParticle = "ScreenParticle";
    static constexpr const char* Additive = "Particles/Additive";

    // Sets the blend function for the material's particles (null: plain alpha blending).
    static void Use(const Material* material);
    // Back to plain alpha blending.
    static void Reset();
};

} // namespace engine::gl
