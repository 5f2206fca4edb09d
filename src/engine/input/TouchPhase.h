#pragma once

namespace engine {

// Where a touch is in its life, as seen in one frame. Ended and Cancelled are reported in exactly one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

} // namespace engine
