#pragma once

namespace engine {

// Makes the widget kit's components known to scenes and prefabs by type name, so UI templates can be data.
void RegisterWidgetKitComponents();

} // namespace engine
