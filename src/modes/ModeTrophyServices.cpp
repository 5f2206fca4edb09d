/*
 * Looks up a trophy by its slot in the trophy set and returns a copy of its id and maximum count.
 */
#include "modes/ModeTrophyServices.h"

#include "modes/collections/TrophySet.h"

namespace Module::Core {

std::optional<TrophyInfo> ModeTrophyServices::GetTrophy(TrophySlot slot) {
    // The enumerator's number is the index, so TrophySlot's values must follow the set's slot
    // order.
    const Collections::Trophy* trophy = Collections::TrophySet::Instance().Slot(static_cast<std::size_t>(slot));
    if (trophy == nullptr) {
        return std::nullopt;
    }
    return TrophyInfo{trophy->Id(), trophy->MaxCount()};
}

} // namespace Module::Core
