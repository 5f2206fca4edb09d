#pragma once

namespace OstrelLib {

// Makes the foundation library's scene components (the game clock, the swipe detector) known to scene and prefab data
// by type name.
void RegisterFoundationComponents();

} // namespace OstrelLib
