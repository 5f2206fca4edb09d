#pragma once

#include "data/records/OrderedMap.h"
#include "data/records/RecordIo.h"

#include <cstdint>
#include <vector>

// The poster collection: per car id, the collected part indices and those not yet shown as new.
struct PosterData {
    OrderedMap<std::int32_t, std::vector<std::int32_t>> highlightPosters;
    OrderedMap<std::int32_t, std::vector<std::int32_t>> collected;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("highlightPosters", self.highlightPosters);
        visit("collected", self.collected);
    }
    friend void to_json(engine::Json& json, const PosterData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PosterData& record) { RecordIo::Read(json, record); }
};
