#pragma once

// The packs are kept in their stored form, so this record holds JSON values themselves.
#include "engine/core/Json.h"

#include <cstdint>
#include <deque>

// The saved queue of reward packs waiting to be shown and granted, oldest first. The packs are the game modes'
// types (each stored with its class under "$type" and its fields); this record keeps each pack in its stored form
// so it reads back unchanged, and the game modes turn the stored forms into packs and back.
struct StoredRewardQueue {
    std::deque<engine::Json> rewardPacks;
    // Not saved: a new value for every record made or read (loaded, reset or built), so the game modes know when
    // the packs they rebuilt belong to a record that was replaced. A copy keeps it.
    std::uint64_t generation = NextGeneration();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("rewardPacks", self.rewardPacks);
    }
    friend void to_json(engine::Json& json, const StoredRewardQueue& record);
    friend void from_json(const engine::Json& json, StoredRewardQueue& record);

private:
    static std::uint64_t NextGeneration();
};
