/*
 * Turns a screen size and quality switches into render target sizes by plain arithmetic, with no
 * state kept between calls. The world size is settled first, and the aspect and the particle size
 * are then derived from it.
 */
#include "presentation/rendering/RenderTargetLayout.h"

#include <algorithm>

namespace Module::Cameras::InterlacedRendering {

namespace {

// Half of the width, a half rounded to the even neighbour.
int HalfRoundedToEven(int width) {
    const int half = width / 2;
    // An odd width leaves a half to round: 5 gives 2 (2.5 down to even), 7 gives 4 (3.5 up to
    // even).
    if (width % 2 == 0 || half % 2 == 0) {
        return half;
    }
    return half + 1;
}

} // namespace

RenderTargetLayout RenderTargetLayout::For(int screenWidth, int screenHeight, bool fullResolution, bool antiAliasing,
                                           int particleDivide) {
    RenderTargetLayout layout;
    layout.height = std::max(screenHeight, 1);
    layout.width = std::max(fullResolution ? screenWidth : HalfRoundedToEven(screenWidth), 1);
    const float shape = static_cast<float>(layout.width) / static_cast<float>(layout.height);
    // Doubling undoes the halved width: 1920x1080 renders at 960x1080, a shape of 0.889, and the
    // aspect becomes 1.778 again.
    layout.aspect = fullResolution ? shape : shape * 2.0f;
    const int divide = std::max(particleDivide, 1);
    // Divides the world width, already halved outside full resolution: 960 with a divisor of 4
    // gives 240.
    layout.particleWidth = std::max(layout.width / divide, 1);
    layout.particleHeight = std::max(layout.height / divide, 1);
    layout.samples = antiAliasing ? 2 : 1;
    return layout;
}

} // namespace Module::Cameras::InterlacedRendering
