#pragma once

namespace Module::UI {

// Makes the UI library's components (the game's widgets, the localized-text keeper, the menu background and the
// input blocker) known to scene and prefab data by type name.
void RegisterUIComponents();

} // namespace Module::UI
