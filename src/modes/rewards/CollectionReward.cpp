/*
 * Rewards a collectable by remembering its id and kind instead of a pointer. Claim looks the
 * object up again in the matching set and collects it, or does nothing when it is not found.
 */
#include "modes/rewards/CollectionReward.h"

#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"

namespace Module::Core {

CollectionReward::CollectionReward(const Collections::ICollectable& collection, std::string location)
    : collectionId(collection.Id()), isTrophy(dynamic_cast<const Collections::Trophy*>(&collection) != nullptr) {
    this->location = std::move(location);
}

std::shared_ptr<CollectionReward> CollectionReward::Create(const Collections::ICollectable& collection,
                                                           std::string location) {
    return std::make_shared<CollectionReward>(collection, std::move(location));
}

Collections::ICollectable* CollectionReward::GetCollection() const {
    if (isTrophy) {
        // The set itself may not exist yet, which also answers null.
        Collections::TrophySet* set = Collections::TrophySet::Self();
        return set != nullptr ? set->GetTrophy(collectionId) : nullptr;
    }
    Collections::CarPartSet* set = Collections::CarPartSet::Self();
    return set != nullptr ? set->GetPartById(collectionId) : nullptr;
}

void CollectionReward::Claim() {
    if (collectionId <= 0) {
        return;
    }
    if (Collections::ICollectable* collection = GetCollection()) {
        collection->Collect();
    }
}

} // namespace Module::Core
