/*
 * Turns the old cup counters into trophies and adds trophies for progress the player already made.
 * The counters are read before they are cleared, and each count, whether from a cup or from
 * levels, posters, cars and series, ends in the same capped grant. The progress counts are worked
 * out from the save itself, so they need no counter of their own.
 */
#include "data/migration/CupTrophies.h"

#include "data/records/PlayerDataContainer.h"
#include "data/services/TrophyServices.h"

#include <algorithm>
#include <numeric>

namespace {

// A trophy missing from the set counts as 0, and a negative count stays negative through the
// minimum, so neither reaches the collection. With a maximum of 50, a count of 70 grants 50.
void Grant(PlayerCollectionsData& collection, TrophySlot slot, std::int32_t count) {
    const std::optional<TrophyInfo> trophy = TrophyServices::Current().GetTrophy(slot);
    const std::int32_t granted = trophy ? std::min(count, trophy->maxCount) : 0;
    if (granted > 0) {
        collection.CollectTrophyMultiple(trophy->id, granted);
    }
}

std::int32_t Count(std::size_t size) {
    return static_cast<std::int32_t>(size);
}

} // namespace

void CupTrophies::Convert(PlayerDataContainer& data) {
    // Without a trophy set nothing could be granted: the old counters are kept rather than lost.
    if (!TrophyServices::IsInstalled()) {
        return;
    }
    PlayerCollectionsData& collection = data.Collection;
    const auto cup = [&collection](std::int32_t key) {
        const std::int32_t* counter = collection.cups.Find(key);
        return counter != nullptr ? *counter : 0;
    };
    const std::int32_t championship = cup(ChampionshipKey);
    const std::int32_t drift = cup(DriftKey);
    const std::int32_t vsEvent = cup(VSEventKey);
    collection.cups.clear();

    // The versus events counted the races of the versus series as well.
    const std::int32_t vsRaces =
        std::accumulate(data.Games.vsGames.begin(), data.Games.vsGames.end(), std::int32_t{0},
                        [](std::int32_t sum, const auto& entry) { return sum + entry.second.RaceInd(); });
    // A counter of 12 with 5 races run in the series leaves 7 cups.
    Grant(collection, TrophySlot::VSEventCup, vsEvent - vsRaces);
    Grant(collection, TrophySlot::ChampionshipCup, championship);
    Grant(collection, TrophySlot::DriftCup, drift);

    const std::int32_t level = data.Profile.Level();
    if (level > 1) {
        // Level 25 gives 2 gold and 23 silver trophies; level 1 gives none.
        Grant(collection, TrophySlot::LevelUpTrophyGold, level / 10);
        Grant(collection, TrophySlot::LevelUpTrophySilver, level - level / 10);
    }

    const auto& posters = data.Cars.posterData.collected;
    Grant(collection, TrophySlot::CollectorTrophy,
          Count(std::count_if(posters.begin(), posters.end(),
                              [](const auto& entry) { return entry.second.size() > CollectorParts; })));

    std::int32_t silver = 0;
    std::int32_t gold = 0;
    for (const auto& [carId, car] : data.Cars.cars) {
        if (car.upgradedNum > 0) {
            // 17 upgrades give 2 silver; 18 would give 3, are cut to 2, and add the gold one.
            silver += std::min<std::int32_t>(car.upgradedNum / UpgradesPerSilver, MaxSilverPerCar);
            gold += car.upgradedNum == FullUpgrades ? 1 : 0;
        }
    }
    Grant(collection, TrophySlot::CarUpgradeTrohpySilver, silver);
    Grant(collection, TrophySlot::CarUpgradeTrophyGold, gold);

    Grant(collection, TrophySlot::VSRacesCompleteCup, Count(data.Games.completedVSGames.size()));
    Grant(collection, TrophySlot::BonusRacesCompleteCup, Count(data.Games.completedBonusGames.size()));
}
