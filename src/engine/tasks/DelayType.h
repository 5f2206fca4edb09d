#pragma once

namespace engine {

// Which clock a wait counts: game time (stops when the time scale is 0) or unscaled frame time.
enum class DelayType { Scaled, Unscaled };

} // namespace engine
