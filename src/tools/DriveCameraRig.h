#pragma once

#include "data/records/PlayerSettingsData.h"
#include "engine/core/Object.h"
#include "engine/time/FrameLoop.h"
#include "race/types/CameraFollowStyle.h"

#include <optional>

namespace Module::Cameras {
class GameCamera;
}

namespace Module::Cars {

class CarController;

// The race camera rig behind a drive's first car, hosted as a race hosts it: the car is the player racer's, the game
// manager records a race phase, the developers' mode runs a race type whose follow style the rig takes, and the rig is
// handed the level's load, the count-down and the start. Keys 1, 2 and 3 switch it to near, far and first person as the
// options do. The game must be booted.
class DriveCameraRig {
public:
    DriveCameraRig(CarController& car, std::optional<Core::CameraFollowStyle> style, std::optional<CameraAngle> angle);
    DriveCameraRig(const DriveCameraRig&) = delete;
    DriveCameraRig& operator=(const DriveCameraRig&) = delete;
    ~DriveCameraRig();

    // Null when the rig's template is missing.
    Cameras::GameCamera* Camera() const { return rig.Get(); }

private:
    static void FollowAngleKeys();

    engine::Ref<Cameras::GameCamera> rig;
    engine::FrameLoop::SubscriptionId keys = 0;
};

} // namespace Module::Cars
