#pragma once

namespace engine {

// Which clock drives a tween: scaled game time, unscaled real time, or the physics step, scaled or independent of
// the time scale (the step's length over the time scale).
enum class UpdateType { Normal, Unscaled, Fixed, FixedUnscaled };

} // namespace engine
