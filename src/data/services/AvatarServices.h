#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>

// What the player data asks of the avatar catalogue.
class AvatarServices : public ServiceSlot<AvatarServices> {
public:
    virtual ~AvatarServices() = default;

    // The id of the first avatar the player does not own; 0 or less when every avatar is owned.
    virtual std::int32_t GetNextLockedAvatarId() { return 0; }
};
