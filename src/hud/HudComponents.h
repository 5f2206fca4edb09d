#pragma once

namespace Module::UI {

// Registers the HUD's components under the names the templates use.
void RegisterHudComponents();

} // namespace Module::UI
