/*
 * Builds the trophy set from its asset and looks trophies up by slot or id. Deserialize hands
 * MakeTrophy to ReadSet, which creates each item by its stored type and then lets it read its own
 * fields. Both lookups pass over completed trophies.
 */
#include "modes/collections/TrophySet.h"

#include "ui/localization/Strings.h"

#include <functional>
#include <map>
#include <string>

namespace Module::Collections {

namespace {

template <typename T> std::unique_ptr<Trophy> Make() {
    return std::make_unique<T>();
}

// The trophy kinds a set asset names by "type"; no type is a plain trophy.
std::unique_ptr<Trophy> MakeTrophy(const engine::Json& item) {
    static const std::map<std::string, std::unique_ptr<Trophy> (*)(), std::less<>> kinds = {
        {"Trophy", &Make<Trophy>},
        {"CollectorTrophy", &Make<CollectorTrophy>},
        {"DailyTrophy", &Make<DailyTrophy>},
        {"ModeTrophy", &Make<ModeTrophy>},
        {"ProgressTrophy", &Make<ProgressTrophy>},
        {"LevelUpTrophy", &Make<LevelUpTrophy>},
        {"UpgradeTrophy", &Make<UpgradeTrophy>},
    };
    auto kind = kinds.find(engine::JsonValue(item, "type", std::string("Trophy")));
    // Null for an unknown type makes ReadSet log it and keep a gap, so the trophies after it stay
    // in their slots.
    return kind != kinds.end() ? kind->second() : nullptr;
}

} // namespace

std::string TrophySet::Title() const {
    return Strings::Localize("Trophies.Title");
}

bool TrophySet::Deserialize(const engine::Json& data) {
    ReadSet(data, assetName, &MakeTrophy);
    return true;
}

Trophy* TrophySet::GetTrophy(std::int32_t id) const {
    for (const std::unique_ptr<Trophy>& item : items) {
        // When ids repeat, a completed trophy is skipped and a later one with the same id can be
        // returned.
        if (item && item->Id() == id && !item->IsComplete()) {
            return item.get();
        }
    }
    return nullptr;
}

Trophy* TrophySet::Slot(std::size_t slot) const {
    Trophy* trophy = ItemAt(slot);
    return trophy != nullptr && !trophy->IsComplete() ? trophy : nullptr;
}

} // namespace Module::Collections
