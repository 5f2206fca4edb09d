#pragma once

namespace Module::Cameras::InterlacedRendering {

// The sizes of the world and screen-particle targets for a screen: the world at half the screen's width (halves
// rounded to even) unless in full resolution, its camera's aspect stretched so the narrow image fills the screen's
// shape, the particle target's sides divided by the divisor. Every side is at least one pixel.
struct RenderTargetLayout {
    int width = 1;
    int height = 1;
    float aspect = 1.0f;
    int particleWidth = 1;
    int particleHeight = 1;
    // Samples of multisample anti-aliasing of the world target.
    int samples = 1;

    // A divisor of 0 is taken as 1.
    static RenderTargetLayout For(int screenWidth, int screenHeight, bool fullResolution, bool antiAliasing,
                                  int particleDivide);
};

} // namespace Module::Cameras::InterlacedRendering
