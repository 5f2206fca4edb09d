#pragma once

#include "engine/time/FrameLoop.h"

namespace Module::Cars {

// The race HUD's menu over a drive's first car, as the race shows it without a race around it: no race type's panel
// and no countdown. It updates every frame and slowly every tenth of a second, as the game manager updates a race's.
// The drive's camera rig must host the car as the player racer's first.
class DriveHud {
public:
    DriveHud();
    DriveHud(const DriveHud&) = delete;
    DriveHud& operator=(const DriveHud&) = delete;
    ~DriveHud();

private:
    void Update();

    engine::FrameLoop::SubscriptionId updates = 0;
    float sinceSlowUpdate = 0.0f;
};

} // namespace Module::Cars
