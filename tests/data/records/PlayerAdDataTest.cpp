/*
 * Checks the rules that decide when an ad may be shown and how views are recorded. AdViewed counts
 * a view, CanShowAd weighs the count and its time against the credentials from the ads service,
 * and ReleaseAdType or a passed reset time gives views back. A fake service supplies one set of
 * credentials for whatever is asked, and At moves the clock in seconds from the fixture's start
 * time. Two further groups cover the timed repair slots and the days without interstitials after a
 * purchase, which depend on the store's tier for the bought pack.
 */
#include "data/records/PlayerAdData.h"
#include "data/PlayerDataTest.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/services/AdServices.h"
#include "data/services/StoreServices.h"
#include "data/settings/DefaultSettings.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

namespace {

// An ads service that shows every pair under one set of rules.
class FakeAds : public AdServices {
public:
    bool Exists() override { return true; }
    AdCredents GetAdCredents(AdPlacement, AdType) override { return credents; }
    bool IsActive(AdPlacement, AdType) override { return true; }

    // Holds, in order, the seconds between two views, the number of views before the lock, and the
    // seconds the lock lasts. A 0 in the first two switches that rule off.
    AdCredents credents;
};

class PlayerAdDataTest : public data_test::PlayerDataTest {
protected:
    FakeAds ads;
    PlayerAdData record;

private:
    testing_support::ScopedService<AdServices> installed{ads};
};

// Views are still counted without a service, in the record and in the metrics, and both timing
// rules count as passed. CanShowAd nevertheless says no, since there is nothing to show an ad
// with.
TEST_F(PlayerAdDataTest, WithoutAnAdsServiceNothingIsShownAndNoRuleBlocks) {
    AdServices::Install(nullptr);
    record.AdViewed(AdPlacement::Gold, AdType::Rewarded, false);
    EXPECT_FALSE(record.CanShowAd(AdPlacement::Gold, AdType::Rewarded));
    const AdView view = record.GetAdView(AdPlacement::Gold, AdType::Rewarded);
    EXPECT_EQ(view.count, 1);
    EXPECT_TRUE(view.IsResetted());
    EXPECT_TRUE(view.IsFrequencyTimeOut());
    EXPECT_EQ(PlayerDB::Metric().adViews[AdPlacement::Gold].count, 1);
}

TEST_F(PlayerAdDataTest, ThreeViewsThenALockOfAnHourFromTheLastView) {
    ads.credents = {0, 3, 3600};
    for (int view = 0; view < 3; ++view) {
        // Views fall at 0, 10 and 20 seconds. The lock runs from the last of them, so it ends at
        // 20 + 3600, not at 3600.
        At(view * 10);
        ASSERT_TRUE(record.CanShowAd(AdPlacement::Cash, AdType::Rewarded)) << view;
        record.AdViewed(AdPlacement::Cash, AdType::Rewarded, false);
    }
    EXPECT_FALSE(record.CanShowAd(AdPlacement::Cash, AdType::Rewarded));
    At(20 + 3599);
    EXPECT_FALSE(record.CanShowAd(AdPlacement::Cash, AdType::Rewarded));
    EXPECT_EQ(record.GetRemainingCount(AdPlacement::Cash, AdType::Rewarded), 0);
    // The last second of the lock is 3619; at 3620 the ad is open again, the count reads 0 and all
    // three views are back.
    At(20 + 3600);
    EXPECT_TRUE(record.CanShowAd(AdPlacement::Cash, AdType::Rewarded));
    EXPECT_EQ(record.GetAdView(AdPlacement::Cash, AdType::Rewarded).count, 0);
    EXPECT_EQ(record.GetRemainingCount(AdPlacement::Cash, AdType::Rewarded), 3);
}

// A maximum of 0 means no cap, so ten views do not lock the ad even though a reset time is set.
// The frequency works without a cap: with the last view at 0, the ad is blocked then and open at
// exactly 60.
TEST_F(PlayerAdDataTest, NoCapWithoutANumberAndAGapWithAFrequency) {
    ads.credents = {0, 0, 3600};
    for (int view = 0; view < 10; ++view) {
        record.AdViewed(AdPlacement::Fuel, AdType::Rewarded, false);
    }
    EXPECT_TRUE(record.CanShowAd(AdPlacement::Fuel, AdType::Rewarded));

    ads.credents = {60, 0, 0};
    EXPECT_FALSE(record.CanShowAd(AdPlacement::Fuel, AdType::Rewarded));
    At(60);
    EXPECT_TRUE(record.CanShowAd(AdPlacement::Fuel, AdType::Rewarded));
}

TEST_F(PlayerAdDataTest, ClearingAGiftBoxRecordClearsItsCash) {
    ads.credents = {0, 1, 100};
    record.SetGiftBoxLastCash(999999);
    // The amount is cut to the limit from the settings, so a later payout cannot exceed it.
    EXPECT_EQ(record.lastGiftBoxCash, DefaultSettings::Instance().giftBoxCash);
    record.AdViewed(AdPlacement::GiftBox, AdType::Rewarded, true);
    EXPECT_EQ(record.GetAdView(AdPlacement::GiftBox, AdType::Rewarded).count, 1);
    // The reset time has just passed, so CheckAndResetAds clears the gift box's views, and the
    // stored cash has to go with them.
    At(100);
    record.CheckAndResetAds();
    EXPECT_EQ(record.GetLastGiftBoxCash(), 0);
}

// Releasing an ad that was never viewed must not create a record, and after one view of two it
// leaves the view's time alone. At the cap it takes the count from 2 to 1 and sets the time to 0,
// which opens the ad again at once.
TEST_F(PlayerAdDataTest, ReleaseGivesACappedViewBack) {
    ads.credents = {0, 2, 3600};
    record.ReleaseAdType(AdPlacement::PremiumBox, AdType::Rewarded, true);
    EXPECT_TRUE(record.adViews.empty());
    record.AdViewed(AdPlacement::PremiumBox, AdType::Rewarded, false);
    record.ReleaseAdType(AdPlacement::PremiumBox, AdType::Rewarded, true);
    EXPECT_EQ(record.GetAdView(AdPlacement::PremiumBox, AdType::Rewarded).lastView, start);
    record.AdViewed(AdPlacement::PremiumBox, AdType::Rewarded, false);
    ASSERT_FALSE(record.CanShowAd(AdPlacement::PremiumBox, AdType::Rewarded));
    record.ReleaseAdType(AdPlacement::PremiumBox, AdType::Rewarded, false);
    const AdView view = record.GetAdView(AdPlacement::PremiumBox, AdType::Rewarded);
    EXPECT_EQ(view.count, 1);
    EXPECT_EQ(view.lastView, 0);
    EXPECT_TRUE(record.CanShowAd(AdPlacement::PremiumBox, AdType::Rewarded));
}

struct SlotCase {
    const char* name;
    std::int64_t age;
    int inUse;
};

class RepairSlotTest : public PlayerAdDataTest, public testing::WithParamInterface<SlotCase> {};

TEST_P(RepairSlotTest, ASlotIsFreeAgainAfterSevenMinutes) {
    record.RepairTempAdViewed(1);
    At(GetParam().age);
    // Starts at a value no count can have, so the check fails if the call leaves it unset.
    int count = -1;
    record.GetTempRepairViews(count);
    EXPECT_EQ(count, GetParam().inUse);
}

// Seven minutes are 420 seconds: a slot is in use at 419 and free at 420.
INSTANTIATE_TEST_SUITE_P(PlayerAdData, RepairSlotTest,
                         testing::Values(SlotCase{"JustUsed", 0, 1}, SlotCase{"SevenMinutesLessASecond", 419, 1},
                                         SlotCase{"SevenMinutes", 420, 0}),
                         [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

// The sizes fit the larger of twice the old size and the index plus one: index 6 takes 4 slots to
// 8, and index 2 takes an empty list to 3.
TEST_F(PlayerAdDataTest, RepairSlotsGrowToHoldTheIndex) {
    ASSERT_EQ(record.tempRepAdViews.size(), 4u);
    record.RepairTempAdViewed(6);
    EXPECT_EQ(record.tempRepAdViews.size(), 8u);
    EXPECT_EQ(record.tempRepAdViews[6], UTCTime::Time());
    record.tempRepAdViews.clear();
    record.RepairTempAdViewed(2);
    EXPECT_EQ(record.tempRepAdViews.size(), 3u);
}

// A catalogue of one cash pack, of the tier under test.
class OnePackStore : public StoreServices {
public:
    class Pack : public Sku {
    public:
        SkuType GetSkuType() const override { return SkuType::Cash; }
    };

    // The pointer is to the store's own member, so it is valid only as long as the store is; other
    // ids get null.
    Sku* GetSku(const std::string& id) override { return id == pack.id ? &pack : nullptr; }

    Pack pack;
};

struct AdFreeCase {
    const char* name;
    Sku::Tier tier;
    // Seconds between the purchase and now.
    std::int64_t age;
    bool enabled;
};

class AdFreePeriodTest : public PlayerAdDataTest, public testing::WithParamInterface<AdFreeCase> {
protected:
    void SetUp() override {
        PlayerAdDataTest::SetUp();
        store.pack.id = "cash_small";
        // Three races and a finished season are in place for every case, so the cases differ only
        // in the pack's tier and the purchase's age.
        for (int race = 0; race < 3; ++race) {
            PlayerDB::Metric().Played();
        }
        PlayerDB::Games().completedSeasons = 1;
    }

    OnePackStore store;

private:
    // Shares its name with a member of the base fixture. Both are private and both stay in force,
    // one for ads and one for the store.
    testing_support::ScopedService<StoreServices> installed{store};
};

TEST_P(AdFreePeriodTest, APurchaseHoldsInterstitialsBackForItsTiersPeriod) {
    const AdFreeCase& c = GetParam();
    store.pack.tier = c.tier;
    PurchasingData bought;
    bought.t = static_cast<std::uint8_t>(SkuType::Cash);
    // The purchase itself carries no tier; the id has to match the store's pack for the tier to be
    // found.
    bought.id = store.pack.id;
    bought.date = UTCTime::Time() - c.age;
    PlayerDB::Inventory().purchaseData = {bought};
    EXPECT_EQ(PlayerAdData::IsInterstitialsEnabled(), c.enabled);
}

constexpr std::int64_t Day = 86'400;
// The tiers hold ads back for 1, 3, 7, 14 and 30 days. The period ends at its exact length: one
// second less still blocks. A tier beyond the table has no period, so even a purchase made just
// now blocks nothing.
INSTANTIATE_TEST_SUITE_P(PlayerAdData, AdFreePeriodTest,
                         testing::Values(AdFreeCase{"OneDayLessASecond", Sku::Tier::Tier1, Day - 1, false},
                                         AdFreeCase{"OneDay", Sku::Tier::Tier1, Day, true},
                                         AdFreeCase{"ThreeDaysLessASecond", Sku::Tier::Tier2, 3 * Day - 1, false},
                                         AdFreeCase{"ThreeDays", Sku::Tier::Tier2, 3 * Day, true},
                                         AdFreeCase{"SevenDays", Sku::Tier::Tier3, 7 * Day, true},
                                         AdFreeCase{"FourteenDaysLessASecond", Sku::Tier::Tier4, 14 * Day - 1, false},
                                         AdFreeCase{"ThirtyDaysLessASecond", Sku::Tier::Tier5, 30 * Day - 1, false},
                                         AdFreeCase{"ThirtyDays", Sku::Tier::Tier5, 30 * Day, true},
                                         AdFreeCase{"TierOutOfTheTable", static_cast<Sku::Tier>(7), 0, true}),
                         [](const testing::TestParamInfo<AdFreeCase>& info) { return std::string(info.param.name); });

} // namespace
