#pragma once

namespace engine {

// What a camera does to its target before it draws: paint the sky, fill with its background colour, clear only
// depth (draw over the previous camera's image), or keep everything.
enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

} // namespace engine
