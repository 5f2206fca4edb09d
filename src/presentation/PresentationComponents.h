#pragma once

namespace Module::Presentation {

// Makes the race presentation's scene components known to scene and prefab data by type name.
void RegisterPresentationComponents();

} // namespace Module::Presentation
