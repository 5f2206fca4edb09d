#pragma once

#include "data/records/RecordIo.h"

#include <cstdint>
#include <string>

// One open store offer.
struct TimedOffer {
    // The offered product's id.
    std::string id;
    // The car id of a single-car product, the car group of a car bundle, else 0.
    std::int32_t dataId = 0;
    // Game-clock time at which the offer ends.
    std::int64_t expires = 0;
    bool highlight = false;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("dataId", self.dataId);
        visit("expires", self.expires);
        visit("highlight", self.highlight);
    }
    friend void to_json(engine::Json& json, const TimedOffer& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, TimedOffer& record) { RecordIo::Read(json, record); }
};
