#pragma once

// The packs are kept in their stored form, so this record holds JSON values themselves.
#include "engine/core/Json.h"

#include <deque>

namespace Module::Core {

// The saved queue of reward packs waiting to be shown and granted, oldest first. The packs are the game modes'
// types (each stored with its class and fields); this record keeps each pack in its stored form so it reads back
// unchanged, and the game modes turn the stored forms into packs and back.
struct Rewards {
    std::deque<engine::Json> rewardPacks;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("rewardPacks", self.rewardPacks);
    }
    friend void to_json(engine::Json& json, const Rewards& record);
    friend void from_json(const engine::Json& json, Rewards& record);
};

} // namespace Module::Core
