#pragma once

#include "data/records/SkuType.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

class Sku;

// One open store offer.
struct TimedOffer {
    // The offered product's id.
    std::string id;
    // The car id of a single-car product, the car group of a car bundle, else 0.
    std::int32_t dataId = 0;
    // Game-clock time at which the offer ends.
    std::int64_t expires = 0;
    bool highlight = false;

    // An offer of the product from now for its time limit (a day when the limit is 0, which is then set on it).
    static TimedOffer Create(Sku& product);
    // No product, ended before it began.
    static TimedOffer Empty() { return {{}, 0, -1, false}; }

    bool IsExpired() const;
    // Two hours or more past its end.
    bool IsVeryExpired() const;
    std::int64_t GetTimeLeft() const;
    // Names a catalogue product that may be offered, and has an end.
    bool IsValid() const;
    // Runs at least `seconds` from now.
    void AddExtraTime(std::int64_t seconds);
    void PrepareOfferToShow(std::int64_t extraTime);
    // The player saw it.
    void Highlighted() { highlight = false; }
    // The catalogue product of the offer; null when there is none.
    Sku* GetSku() const;
    Sku* GetSku(SkuType kind) const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("dataId", self.dataId);
        visit("expires", self.expires);
        visit("highlight", self.highlight);
    }
    friend void to_json(engine::Json& json, const TimedOffer& record);
    friend void from_json(const engine::Json& json, TimedOffer& record);
};
