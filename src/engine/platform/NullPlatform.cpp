/*
 * Guards the two setters whose values must stay above zero: a refused value is logged, and the
 * last accepted one is what the next pump reports.
 */
#include "engine/platform/NullPlatform.h"

#include "engine/core/Log.h"

namespace engine {

void NullPlatform::SetDrawableSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("A drawable size of {} x {} is refused; it stays {} x {}", width, height, state.drawableWidth,
                   state.drawableHeight);
        return;
    }
    state.drawableWidth = width;
    state.drawableHeight = height;
}

void NullPlatform::SetPixelScale(float scale) {
    // Negated so that NaN is refused too.
    if (!(scale > 0.0f)) {
        Log::Error("A pixel scale of {} is refused; it stays {}", scale, state.pixelScale);
        return;
    }
    state.pixelScale = scale;
}

} // namespace engine
