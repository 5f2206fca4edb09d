#pragma once

#include "foundation/resources/Resource.h"
#include "modes/collections/CarPart.h"
#include "modes/collections/CollectionSet.h"

#include <optional>
#include <vector>

namespace Module::Collections {

// The car parts won in bonus races (content/collections/CarPartSet.json). Without the asset the set is empty.
class CarPartSet : public OstrelLib::ResourceSingleton::Resource<CarPartSet>, public CollectionSet<CarPart> {
public:
    static constexpr const char* assetName = "CarPartSet";

    // The loaded set.
    static CarPartSet* Self() { return &Instance(); }

    std::string Title() const override;
    // The first part with the id; null when none has it.
    CarPart* GetPartById(std::int32_t id) const { return FindById(id); }
    // Random parts not yet complete: for a count of 1 the first of the shuffled uncollected parts (the same one
    // until a part is collected), else `count` draws (a part may come more than once, at most 120 draws). False,
    // and no list, when every part is complete.
    bool TryGetCarParts(int count, std::optional<std::vector<Collection*>>& parts);
    // Drops the uncollected cache and every completion the parts saw.
    void ResetCache();
    void DropUncollectedCache() { _uncollectedItemsCache.clear(); }
    void OnItemCollected(const CarPart& item);

    bool Deserialize(const engine::Json& data) override;

private:
    void RebuildUncollectedCache();

    std::vector<CarPart*> _uncollectedItemsCache;
};

} // namespace Module::Collections
