#pragma once

#include "data/records/AdView.h"
#include "engine/core/JsonFwd.h"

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

    // The ads service exists and shows the pair, ads are on, and the pair's cap and gap allow a view.
    bool CanShowAd(AdPlacement placement, AdType type);
    // A copy of the pair's record (after clearing ended locks); an empty one when the pair was never viewed.
    AdView GetAdView(AdPlacement placement, AdType type);
    // Books a completed view; `fullCapacity` uses up the pair's whole cap at once.
    void AdViewed(AdPlacement placement, AdType type, bool fullCapacity);
    // Frees old repair slots and clears the records whose lock has ended.
    void CheckAndResetAds();
    // Gives one view of a capped pair back, so a cached ad can be offered again.
    void ReleaseAdType(AdPlacement placement, AdType type, bool requireReset);
    // Views left before the cap; 0 when the pair cannot be shown.
    std::int32_t GetRemainingCount(AdPlacement placement, AdType type);

    // A repair slot is used from now; the slots grow to hold the index.
    void RepairTempAdViewed(int index);
    // Frees the slots used 420 s or more ago.
    void ResetTempRepairAds();
    const std::vector<std::int64_t>& GetTempRepairViews(int& count);

    // Stores the cash, never above the default settings' gift-box cash.
    void SetGiftBoxLastCash(std::int32_t cash);
    std::int32_t GetLastGiftBoxCash();

    // The player turned down more offers than ads may follow.
    static bool IsAdShowLimitExceed();
    // Interstitials may be shown: an active, non-paying (or long since paying) player past the first races.
    static bool IsInterstitialsEnabled();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("lastGiftBoxCash", self.lastGiftBoxCash);
        visit("lastAdView", self.lastAdView);
        visit("adViews", self.adViews);
        visit("tempRepAdViews", self.tempRepAdViews);
    }
    friend void to_json(engine::Json& json, const PlayerAdData& record);
    friend void from_json(const engine::Json& json, PlayerAdData& record);
};
