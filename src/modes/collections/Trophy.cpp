/*
 * Connects trophies to the player's collections record by id and reads the extra fields some
 * trophy kinds store. Collecting and counting are the same for the kinds here; they differ in what
 * Read takes from the asset.
 */
#include "modes/collections/Trophy.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerCollectionsData.h"
#include "engine/core/Json.h"
#include "modes/collections/TrophySet.h"
#include "ui/localization/Strings.h"

namespace Module::Collections {

void Trophy::Collect() {
    PlayerDB::Collection().CollectTrophy(Id(), MaxCount(), true);
}

void Trophy::UnCollect() {
    PlayerDB::Collection().UnCollectTrophy(Id());
}

std::string Trophy::GetTypeName() const {
    return Strings::Localize("Trophy");
}

bool Trophy::IsLevelUpTrophy() const {
    TrophySet* set = TrophySet::Self();
    if (set == nullptr) {
        return false;
    }
    // Uses ItemAt rather than Slot, because Slot hides completed trophies. Matching is by id, so a
    // different object with the same id also counts.
    const Trophy* gold = set->ItemAt(TrophySet::LevelUpGoldSlot);
    const Trophy* silver = set->ItemAt(TrophySet::LevelUpSilverSlot);
    return (gold != nullptr && gold->Id() == Id()) || (silver != nullptr && silver->Id() == Id());
}

std::int32_t Trophy::GetSavedCount() const {
    return PlayerDB::Collection().GetCollectedTrophyNum(Id());
}

void LevelUpTrophy::Read(const engine::Json& data) {
    // The base call fills the common fields; without it the id and maxCount would stay at their
    // defaults.
    Trophy::Read(data);
    Decimal = engine::JsonValue(data, "Decimal", Decimal);
}

void UpgradeTrophy::Read(const engine::Json& data) {
    Trophy::Read(data);
    maxUpgradeLevel = engine::JsonValue(data, "maxUpgradeLevel", maxUpgradeLevel);
}

} // namespace Module::Collections
