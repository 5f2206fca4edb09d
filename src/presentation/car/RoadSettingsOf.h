#pragma once

#include "cars/wheels/RoadTag.h"

#include <memory>

namespace Module::Core {
class RoadSettings;
}

namespace Module::Cars {

// The loaded track's settings of the surface, or default ones without a track, so an effect always has settings.
std::shared_ptr<const Core::RoadSettings> RoadSettingsOf(RoadTag tag);

} // namespace Module::Cars
