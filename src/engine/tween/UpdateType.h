#pragma once

namespace engine {

// Which clock drives a tween: scaled game time, unscaled real time, or the physics step.
enum class UpdateType { Normal, Unscaled, Fixed };

} // namespace engine
