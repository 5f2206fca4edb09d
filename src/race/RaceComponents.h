#pragma once

namespace Module::Core {

// Makes the race library's scene components known to scene and prefab data by type name.
void RegisterRaceComponents();

} // namespace Module::Core
