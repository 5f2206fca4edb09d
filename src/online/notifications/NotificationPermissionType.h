#pragma once

#include <cstdint>

namespace Module::Online {

// The reason given to the player when the game asks for permission to post notifications.
enum class NotificationPermissionType : std::int32_t {
    FreeGift = 0,
    VSChallenge = 1,
    Events = 2,
    Repair = 3,
    Fuel = 4,
    Generic = 5,
};

} // namespace Module::Online
