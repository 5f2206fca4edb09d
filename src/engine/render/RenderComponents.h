#pragma once

namespace engine {

// Makes the render components known to scenes and prefabs by type name.
void RegisterRenderComponents();

} // namespace engine
