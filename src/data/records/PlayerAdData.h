#pragma once

#include "data/records/AdView.h"
#include "data/records/RecordIo.h"

#include <cstdint>
#include <vector>

// The ads the player watched: views per placement and kind, the last view of any ad, the repair-ad slots and the
// cash of the last gift box.
class PlayerAdData {
public:
    static constexpr std::int32_t OFFER_CANCEL_ADS_LIMIT = 5;
    static constexpr std::int32_t OFFER_CANCEL_BUNDLE_LIMIT = 4;

    std::int32_t lastGiftBoxCash = 0;
    std::int64_t lastAdView = 0;
    std::vector<AdView> adViews;
    // Repair-ad slots: the time a slot was used, 0 when free.
    std::vector<std::int64_t> tempRepAdViews = std::vector<std::int64_t>(4);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("lastGiftBoxCash", self.lastGiftBoxCash);
        visit("lastAdView", self.lastAdView);
        visit("adViews", self.adViews);
        visit("tempRepAdViews", self.tempRepAdViews);
    }
    friend void to_json(engine::Json& json, const PlayerAdData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerAdData& record) { RecordIo::Read(json, record); }
};
