#pragma once

#include "foundation/resources/Resource.h"
#include "modes/collections/CollectionSet.h"
#include "modes/collections/Trophy.h"

#include <cstddef>

namespace Module::Collections {

// The cups (content/collections/TrophySet.json); the first twelve items are the trophies the game awards by role.
// Without the asset the set is empty and every slot null.
class TrophySet : public OstrelLib::ResourceSingleton::Resource<TrophySet>, public CollectionSet<Trophy> {
public:
    static constexpr const char* assetName = "TrophySet";
    static constexpr std::size_t LevelUpSilverSlot = 0;
    static constexpr std::size_t LevelUpGoldSlot = 3;

    static TrophySet* Self() { return &Instance(); }

    std::string Title() const override;
    // The first trophy with the id that is not complete; null otherwise.
    Trophy* GetTrophy(std::int32_t id) const;
    // Forgets every completion the trophies saw.
    void ResetCache() { ResetCompletion(); }

    // The trophy of each slot; null when the set has no item there or the trophy is complete.
    Trophy* LevelUpTrophySilver() const { return Slot(LevelUpSilverSlot); }
    Trophy* CollectorTrophy() const { return Slot(1); }
    Trophy* CarUpgradeTrohpySilver() const { return Slot(2); }
    Trophy* LevelUpTrophyGold() const { return Slot(LevelUpGoldSlot); }
    Trophy* DriftCup() const { return Slot(4); }
    Trophy* CarUpgradeTrophyGold() const { return Slot(5); }
    Trophy* VSEventCup() const { return Slot(6); }
    Trophy* EnduranceCup() const { return Slot(7); }
    Trophy* RallycrossCup() const { return Slot(8); }
    Trophy* ChampionshipCup() const { return Slot(9); }
    Trophy* VSRacesCompleteCup() const { return Slot(10); }
    Trophy* BonusRacesCompleteCup() const { return Slot(11); }
    Trophy* Slot(std::size_t slot) const;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::Collections
