#pragma once

#include <string_view>

namespace engine::gl {

// What the driver offers for anisotropic filtering, and the level a texture is sampled with on it.
struct Anisotropy {
    // The driver has the extension, and filters in hardware.
    bool offered = false;
    float maximum = 1.0f;

    // Mesa's software rasterisers are not offered it: their anisotropic sampler can spend minutes on a single draw of
    // distant ground seen at a grazing angle, where one sample of a hardware unit costs a few texel reads.
    static Anisotropy Of(std::string_view renderer, bool extension, float maximum);
    // The current context's.
    static Anisotropy Query();

    // The asked level within the driver's maximum; 1 (plain trilinear) where none is offered.
    float Level(int asked) const;
};

} // namespace engine::gl
