#pragma once

#include <memory>

namespace Module::Cars {
class CarController;
}

namespace Module::Core {
class RoadSettings;
}

namespace Module::Audio {

// The road settings under the car's wheels on the current track; none off a track.
std::shared_ptr<const Core::RoadSettings> CurrentRoadSettings(const Cars::CarController& car);

} // namespace Module::Audio
