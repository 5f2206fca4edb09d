#pragma once

#include "data/records/OrderedMap.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The poster collection: per car id, the collected part indices and those not yet shown as new.
struct PosterData {
    OrderedMap<std::int32_t, std::vector<std::int32_t>> highlightPosters;
    OrderedMap<std::int32_t, std::vector<std::int32_t>> collected;

    void Reset() {
        highlightPosters.clear();
        collected.clear();
    }
    // Records the part as collected and, when it is new, as not yet shown.
    void Collect(std::int32_t carId, std::int32_t part);
    void AddHighlightPoster(std::int32_t carId, std::int32_t part);
    bool IsCollected(std::int32_t carId, std::int32_t part) const;
    int GetCollectedPosterPartsNum(std::int32_t carId) const;
    int GetTotalCollectedPostersNum() const;
    // Copies the car's parts not yet shown into list; leaves it as it is when the car has none. A copy, so the
    // caller's list outlives PostersHighlighted.
    void GetCarPosterHighlightList(std::int32_t carId, std::vector<std::int32_t>& list) const;
    // The car's new parts were shown.
    void PostersHighlighted(std::int32_t carId) { highlightPosters.erase(carId); }
    int GetHighlightedPostersNum() const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("highlightPosters", self.highlightPosters);
        visit("collected", self.collected);
    }
    friend void to_json(engine::Json& json, const PosterData& record);
    friend void from_json(const engine::Json& json, PosterData& record);
};
