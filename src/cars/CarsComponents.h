#pragma once

namespace Module::Cars {

// Makes the cars library's scene components known to scene and prefab data by type name.
void RegisterCarsComponents();

} // namespace Module::Cars
