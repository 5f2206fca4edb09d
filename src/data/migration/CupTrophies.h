#pragma once

#include <cstdint>

class PlayerDataContainer;

// Trophies in place of the old cup counters: the cups become trophies of the trophy set, and the trophies the old
// versions did not count yet are counted from the player's progress (levels, posters, upgrades, finished series).
class CupTrophies {
public:
    // The keys of the old counters in the collection's cups.
    static constexpr std::int32_t ChampionshipKey = 10;
    static constexpr std::int32_t DriftKey = 11;
    static constexpr std::int32_t VSEventKey = 7;
    // A poster counts for the collector trophy with more parts than this.
    static constexpr std::size_t CollectorParts = 20;
    // Upgrades per silver upgrade trophy, at most two of them per car, and the upgrades of a gold one.
    static constexpr std::int32_t UpgradesPerSilver = 6;
    static constexpr std::int32_t MaxSilverPerCar = 2;
    static constexpr std::int32_t FullUpgrades = 18;

    // Replaces the cups by the trophies they stand for; a trophy the set no longer offers is skipped and every
    // count is bounded by the trophy's maximum. Without a trophy set the cups are left as they are.
    static void Convert(PlayerDataContainer& data);
};
