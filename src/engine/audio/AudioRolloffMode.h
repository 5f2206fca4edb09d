#pragma once

namespace engine {

// How a 3D sound fades with distance: as minDistance / distance, straight down to silence at maxDistance, or by
// the source's own curve over distance / maxDistance.
enum class AudioRolloffMode { Logarithmic, Linear, Custom };

} // namespace engine
