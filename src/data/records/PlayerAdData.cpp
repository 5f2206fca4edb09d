/*
 * Decides whether an ad may be shown and books the views that decide it next time. AdViewed writes
 * a record per placement and type, CheckAndResetAds clears those whose lock has run out, and
 * CanShowAd reads the result after asking the ads service. Times are compared with the current UTC
 * time when a method is called, so nothing here needs a timer. The interstitial rules draw on
 * other player records as well.
 */
#include "data/records/PlayerAdData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PurchasingData.h"
#include "data/records/RecordIo.h"
#include "data/records/Sku.h"
#include "data/records/TimedOffer.h"
#include "data/settings/DefaultSettings.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/ArrayUtil.h"

#include <algorithm>

namespace {

// A repair slot is freed this long after it was used.
constexpr std::int64_t RepairSlotSeconds = 420;

// The pointer goes into the vector itself, so edits reach the saved record; adding a view may
// invalidate it.
AdView* Find(std::vector<AdView>& views, AdPlacement placement, AdType type) {
    const auto found = std::find_if(views.begin(), views.end(), [placement, type](const AdView& view) {
        return view.placement == placement && view.type == type;
    });
    return found == views.end() ? nullptr : &*found;
}

} // namespace

bool PlayerAdData::CanShowAd(AdPlacement placement, AdType type) {
    AdServices& ads = AdServices::Current();
    // Exists comes first, so the other questions are put only to a service that is there.
    if (!ads.Exists() || !ads.IsActive(placement, type) || ads.IsNoAds()) {
        return false;
    }
    const AdView view = GetAdView(placement, type);
    return view.IsResetted() && view.IsFrequencyTimeOut();
}

AdView PlayerAdData::GetAdView(AdPlacement placement, AdType type) {
    // With no views at all this returns before CheckAndResetAds, so old repair slots are not freed
    // on this path.
    if (adViews.empty()) {
        return AdView::Empty(placement, type);
    }
    CheckAndResetAds();
    const AdView* view = Find(adViews, placement, type);
    return view != nullptr ? *view : AdView::Empty(placement, type);
}

void PlayerAdData::AdViewed(AdPlacement placement, AdType type, bool fullCapacity) {
    const std::int64_t now = UTCTime::Time();
    lastAdView = now;
    // A view that fills the whole cap is left out of the player's metrics, though it still moves
    // lastAdView.
    if (!fullCapacity) {
        PlayerDB::Metric().AdViewed(placement);
    }
    AdView* view = Find(adViews, placement, type);
    if (view == nullptr) {
        AdView added{placement, type, now, 0};
        // The count is set after construction because the cap comes from the record's own
        // Credents: a full view starts at num, a normal one at 1.
        added.count = fullCapacity ? added.Credents().num : 1;
        adViews.push_back(added);
    } else {
        view->count = fullCapacity ? view->Credents().num : view->count + 1;
        view->lastView = now;
    }
    CheckAndResetAds();
}

void PlayerAdData::CheckAndResetAds() {
    ResetTempRepairAds();
    const std::int64_t now = UTCTime::Time();
    for (AdView& view : adViews) {
        // Zero means no lock is running, as after ReleaseAdType; such a record keeps its count.
        if (view.lastView <= 0) {
            continue;
        }
        const AdCredents credents = view.Credents();
        // The lock runs from the last view, so each new view extends it: a reset of 600 and a last
        // view at 1000 clear at 1600. A record whose reset or num is 0 is not cleared here.
        if (credents.reset > 0 && credents.num > 0 && now >= view.lastView + credents.reset) {
            view.Reset();
            // The remembered gift-box cash lasts only as long as the gift-box record's lock.
            if (view.placement == AdPlacement::GiftBox) {
                SetGiftBoxLastCash(0);
            }
        }
    }
}

void PlayerAdData::ReleaseAdType(AdPlacement placement, AdType type, bool requireReset) {
    // A pair that can already be shown has nothing to release.
    if (CanShowAd(placement, type)) {
        return;
    }
    AdView* view = Find(adViews, placement, type);
    if (view == nullptr || (!requireReset && view->IsResetted())) {
        return;
    }
    // Only a count exactly at the cap drops, for example from 3 to 2 with a cap of 3.
    if (view->count == view->Credents().num) {
        --view->count;
    }
    // With lastView at 0, CheckAndResetAds skips the record, so the lowered count stays until the
    // next view sets a time again.
    view->lastView = 0;
}

std::int32_t PlayerAdData::GetRemainingCount(AdPlacement placement, AdType type) {
    if (!CanShowAd(placement, type)) {
        return 0;
    }
    const AdView view = GetAdView(placement, type);
    return view.Credents().num - view.count;
}

void PlayerAdData::RepairTempAdViewed(int index) {
    if (index < 0) {
        return;
    }
    ResetTempRepairAds();
    if (tempRepAdViews.empty()) {
        // An empty list gets index + 1 free slots: index 2 makes three zeros, the last of which is
        // then stamped.
        tempRepAdViews.assign(static_cast<std::size_t>(index) + 1, 0);
    }
    OstrelLib::Utils::ArrayUtil::EnsureCapacity(tempRepAdViews, index);
    tempRepAdViews[static_cast<std::size_t>(index)] = UTCTime::Time();
}

void PlayerAdData::ResetTempRepairAds() {
    const std::int64_t now = UTCTime::Time();
    for (std::int64_t& slot : tempRepAdViews) {
        // A slot used at 1000 is freed from 1420 on; free slots hold 0 and are skipped.
        if (slot != 0 && now - slot >= RepairSlotSeconds) {
            slot = 0;
        }
    }
}

const std::vector<std::int64_t>& PlayerAdData::GetTempRepairViews(int& count) {
    ResetTempRepairAds();
    // Counts only slots in use, so it can be smaller than the size of the returned list, which
    // keeps its free slots as 0.
    count = static_cast<int>(
        std::count_if(tempRepAdViews.begin(), tempRepAdViews.end(), [](std::int64_t slot) { return slot != 0; }));
    return tempRepAdViews;
}

void PlayerAdData::SetGiftBoxLastCash(std::int32_t cash) {
    lastGiftBoxCash = std::min(cash, DefaultSettings::Instance().giftBoxCash);
}

std::int32_t PlayerAdData::GetLastGiftBoxCash() {
    // The cap is applied again on reading, because the field is public and is also filled from the
    // save without SetGiftBoxLastCash.
    lastGiftBoxCash = std::min(lastGiftBoxCash, DefaultSettings::Instance().giftBoxCash);
    return lastGiftBoxCash;
}

bool PlayerAdData::IsAdShowLimitExceed() {
    // The comparison is strict: with a limit of 5, the sixth rejected offer is the first to exceed
    // it.
    return PlayerDB::Inventory().offerRejectNum > OFFER_CANCEL_ADS_LIMIT;
}

bool PlayerAdData::IsInterstitialsEnabled() {
    constexpr std::int64_t gapAfterAdSeconds = 300;
    const PlayerMetricData& metric = PlayerDB::Metric();
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    // Any one of these blocks interstitials; GetPlayedToday, for instance, must give at least 3.
    if (metric.GetPlayedToday() <= 2 || metric.totalPlayedNum < AdServices::Current().InterstitialGameLimit() ||
        !UTCTime::IsPassTime(PlayerDB::Ad().lastAdView, gapAfterAdSeconds) || PlayerDB::User().IsPremium() ||
        PlayerDB::Games().completedSeasons == 0) {
        return false;
    }
    if (inventory.purchaseData.empty()) {
        // Without purchases, ads start at the fourth rejected offer.
        return inventory.offerRejectNum >= OFFER_CANCEL_BUNDLE_LIMIT;
    }
    // Purchase dates are seconds: compare in milliseconds on both sides, so the ad-free period is honoured.
    const std::int64_t nowMs = UTCTime::TimeMS();
    // One purchase still in its ad-free period is enough to block. Bought at second 1000 with
    // 60000 ms free, it blocks until 1060000 ms. A purchase whose Sku is not found does not block.
    return std::none_of(inventory.purchaseData.begin(), inventory.purchaseData.end(), [nowMs](const PurchasingData& p) {
        const Sku* product = p.GetSku();
        return product != nullptr && nowMs - p.date * 1000 < product->GetDisableAdsTime();
    });
}

void to_json(engine::Json& json, const PlayerAdData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerAdData& record) {
    RecordIo::Read(json, record);
}
