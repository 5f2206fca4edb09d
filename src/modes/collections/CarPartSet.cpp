/*
 * Loads the car parts and draws random ones the player has yet to complete. Draws come from a
 * cache of raw pointers into items, built on demand and shuffled; it has to be emptied whenever
 * items are replaced, and an empty cache means "rebuild at the next draw".
 */
#include "modes/collections/CarPartSet.h"

#include "engine/math/Random.h"
#include "foundation/utils/ArrayUtil.h"
#include "ui/localization/Strings.h"

#include <algorithm>

namespace Module::Collections {

std::string CarPartSet::Title() const {
    return Strings::Localize("CollectorCorner.CarParts.Title");
}

bool CarPartSet::Deserialize(const engine::Json& data) {
    ReadSet(data, assetName, [](const engine::Json&) { return std::make_unique<CarPart>(); });
    // ReadSet has destroyed the old items, so pointers cached from them would dangle.
    _uncollectedItemsCache.clear();
    return true;
}

void CarPartSet::RebuildUncollectedCache() {
    _uncollectedItemsCache.clear();
    for (const std::unique_ptr<CarPart>& item : items) {
        if (item && !item->IsComplete()) {
            _uncollectedItemsCache.push_back(item.get());
        }
    }
    OstrelLib::Utils::ArrayUtil::Shuffle(_uncollectedItemsCache, engine::Random::Shared());
}

bool CarPartSet::TryGetCarParts(int count, std::optional<std::vector<Collection*>>& parts) {
    if (_uncollectedItemsCache.empty()) {
        RebuildUncollectedCache();
    }
    // Still empty after a rebuild: no part is left to win.
    if (_uncollectedItemsCache.empty()) {
        parts.reset();
        return false;
    }
    parts.emplace();
    if (count == 1) {
        parts->push_back(_uncollectedItemsCache.front());
        return true;
    }
    constexpr int MaxPicks = 120;
    int picks = 0;
    do {
        // The upper bound is exclusive, as the draw is used directly as an index.
        const int drawn = engine::Random::Shared().Range(0, static_cast<int>(_uncollectedItemsCache.size()));
        CarPart* part = _uncollectedItemsCache[static_cast<std::size_t>(drawn)];
        if (part->IsComplete()) {
            // Drawn again without counting; a part completed since the cache was built leaves it, so a cache of
            // complete parts cannot hold the draw forever.
            _uncollectedItemsCache.erase(_uncollectedItemsCache.begin() + drawn);
            // In a do-while, continue jumps to the condition, so its empty check runs before the
            // next draw.
            continue;
        }
        // The part stays in the cache, which is why a later draw can return it again.
        parts->push_back(part);
        --count;
        ++picks;
    } while (picks < MaxPicks && count > 0 && !_uncollectedItemsCache.empty());
    if (parts->empty()) {
        parts.reset();
        return false;
    }
    return true;
}

void CarPartSet::ResetCache() {
    _uncollectedItemsCache.clear();
    ResetCompletion();
}

void CarPartSet::OnItemCollected(const CarPart& item) {
    std::erase(_uncollectedItemsCache, &item);
}

} // namespace Module::Collections
