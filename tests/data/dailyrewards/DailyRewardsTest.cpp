/*
 * Checks how daily rewards are timed, stored and adjusted to the player's state. The timing and
 * storage tests drive a local PlayerRewardsData with the game clock. The others run CheckCanClaim,
 * which rewrites an entry in place, or DB::GetRewards, which returns adjusted copies and leaves
 * its table as it was. Both read the loans from the shared PlayerDB inventory, so a test sets the
 * loan there before it asks. Tables are filled by hand except in the last test, which reads the
 * authored one.
 */
#include "data/PlayerDataTest.h"
#include "data/dailyrewards/DB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerRewardsData.h"
#include "data/records/VehicleData.h"
#include "data/services/AvatarServices.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "data/settings/DefaultSettings.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Module::DailyRewards::DailyReward;
using Module::DailyRewards::DB;

class DailyRewardsTest : public data_test::PlayerDataTest {};

// The wait is 86400 - 5 = 86395 seconds, counted from the claim: at 86394 the due time has not
// moved, and 86395 itself already counts as expired. A new record is due at once, although its
// next time already reads start + 86395.
TEST_F(DailyRewardsTest, ADayLessFiveSecondsAfterAClaimTheNextIsDue) {
    PlayerRewardsData record;
    EXPECT_TRUE(record.IsDailyRewardTimeExpired());
    EXPECT_EQ(record.GetNextDailyRewardTime(), start + 86395);
    const DailyReward cash(DailyRewardType::Currency, Currency(FundType::Cash, 500));
    record.ClaimDailyReward(cash, true);
    At(86394);
    EXPECT_FALSE(record.IsDailyRewardTimeExpired());
    EXPECT_EQ(record.GetNextDailyRewardTime(), start + 86395);
    At(86395);
    EXPECT_TRUE(record.IsDailyRewardTimeExpired());
    At(2 * 86400);
    record.ClaimDailyReward(cash, true);
    EXPECT_EQ(record.CurrentDay(), 2);
    EXPECT_EQ(record.LastRewardClaimTime(), start + 2 * 86400);
    // Claims are looked up by a zero-based index, so after two claims index 1 is the second one
    // and index 2 gives null.
    ASSERT_NE(record.GetClaimedDailyReward(1), nullptr);
    EXPECT_EQ(record.GetClaimedDailyReward(1)->currencies, std::vector<Currency>{Currency(FundType::Cash, 500)});
    EXPECT_EQ(record.GetClaimedDailyReward(2), nullptr);
}

// Of gold 10 with a second amount of 13, a claim with false stores the 10 alone, while a claim
// with true stores the box as it is. Both claims happen at the same clock reading and both are
// stored, so ClaimDailyReward does not itself enforce the wait; a caller has to ask
// IsDailyRewardTimeExpired first.
TEST_F(DailyRewardsTest, AGiftBoxNotOpenedInItsPremiumFormKeepsOnlyThePlainAmounts) {
    PlayerRewardsData record;
    const DailyReward box(DailyRewardType::GiftBox, {Currency(FundType::Gold, 10, 13), Currency(FundType::Cash, 20)});
    record.ClaimDailyReward(box, false);
    record.ClaimDailyReward(box, true);
    EXPECT_EQ(record.claimedDailyRewards[0].currencies,
              (std::vector<Currency>{Currency(FundType::Gold, 10), Currency(FundType::Cash, 20)}));
    EXPECT_EQ(record.claimedDailyRewards[1].currencies, box.giftBoxRewards);
}

// One object answers for both services: car 7 is the one owned car, and a nextAvatar of 0 means
// that no locked avatar is left.
class Catalogue : public CarCatalogueServices, public AvatarServices {
public:
    bool IsOwned(std::int32_t carId) override { return carId == 7; }
    std::int32_t GetNextLockedAvatarId() override { return nextAvatar; }
    std::int32_t nextAvatar = 0;
};

TEST_F(DailyRewardsTest, OwnedCarsAndAvatarsGiveWayToGiftBoxAndCash) {
    Catalogue catalogue;
    const testing_support::ScopedService<CarCatalogueServices> installedCarCatalogue(catalogue);
    const testing_support::ScopedService<AvatarServices> installedAvatar(catalogue);
    const DefaultSettings& settings = DefaultSettings::Instance();

    // An owned car turns into a box of 10 gold and 2000 cash, whose second amounts add the
    // video-ad settings. The car id is reset to 0 along with the type.
    DailyReward owned;
    owned.type = DailyRewardType::Car;
    owned.carReward = 7;
    owned.CheckCanClaim();
    EXPECT_EQ(owned.type, DailyRewardType::GiftBox);
    EXPECT_EQ(owned.carReward, 0);
    EXPECT_EQ(owned.giftBoxRewards,
              (std::vector<Currency>{Currency(FundType::Gold, 10, 10 + settings.goldVideoAd),
                                     Currency(FundType::Cash, 2000, 2000 + settings.cashVideoAd)}));
    // Starts from the converted entry, so type and car have to be set again. Car 8 is not owned,
    // and the entry stays a car.
    DailyReward lacking = owned;
    lacking.type = DailyRewardType::Car;
    lacking.carReward = 8;
    lacking.CheckCanClaim();
    EXPECT_EQ(lacking.type, DailyRewardType::Car);

    DailyReward avatar;
    avatar.type = DailyRewardType::Avatar;
    catalogue.nextAvatar = 12;
    avatar.CheckCanClaim();
    EXPECT_EQ(avatar.avatarReward, 12);
    // The avatar is looked up afresh on each check, so the 12 stored by the previous call does not
    // save the entry: with none left it becomes 1000 cash.
    catalogue.nextAvatar = 0;
    avatar.CheckCanClaim();
    EXPECT_EQ(avatar.type, DailyRewardType::Currency);
    EXPECT_EQ(avatar.currencyReward, Currency(FundType::Cash, 1000));
}

TEST_F(DailyRewardsTest, UnderACreditsLoanCreditsShowAsCashAndGiftBoxCreditsAsNothing) {
    DB db;
    db.rewards = {
        DailyReward(DailyRewardType::Currency, Currency(FundType::Credits, 2)),
        DailyReward(DailyRewardType::GiftBox, {Currency(FundType::Credits, 1, 2), Currency(FundType::Gold, 5)}),
        DailyReward(DailyRewardType::Currency, Currency(FundType::Gold, 15))};
    EXPECT_EQ(db.GetRewards(0).size(), 3u);
    EXPECT_EQ(db.GetRewards(0)[0].currencyReward, Currency(FundType::Credits, 2));

    // An open credits loan is enough to change what the same table shows. The plain entry of 2
    // credits becomes 1000 cash; in the box the credits drop to 0 but keep their place beside the
    // gold.
    PlayerDB::Inventory().loanCredits = 3;
    const std::vector<DailyReward> shown = db.GetRewards(0);
    EXPECT_EQ(shown[0].currencyReward, Currency(FundType::Cash, 1000));
    EXPECT_EQ(shown[1].giftBoxRewards,
              (std::vector<Currency>{Currency(FundType::Credits, 0), Currency(FundType::Gold, 5)}));
    EXPECT_EQ(shown[2].currencyReward, Currency(FundType::Gold, 15));

    // The table entry still holds its 2 credits, and checking it directly gives the same 1000 cash
    // as GetRewards showed.
    DailyReward credits = db.rewards[0];
    credits.CheckCanClaim();
    EXPECT_EQ(credits.currencyReward, Currency(FundType::Cash, 1000));
}

// 120,000 cash, nothing bought, no plan: a cash loan keeps 70 % of a cash reward.
TEST_F(DailyRewardsTest, WithALoanOpenCurrencyEntriesShowTheirAmountsAfterTheSplit) {
    DB db;
    DailyReward car;
    car.type = DailyRewardType::Car;
    car.carReward = 9;
    db.rewards = {DailyReward(DailyRewardType::Currency, Currency(FundType::Cash, 10000)),
                  DailyReward(DailyRewardType::GiftBox, {Currency(FundType::Cash, 10000, 20000)}),
                  DailyReward(DailyRewardType::Currency, Currency(FundType::Credits, 2)), car};
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.cash = 120000;
    inventory.loanCash = 40000;
    inventory.loanCredits = 1;

    const std::vector<DailyReward> shown = db.GetRewards(0);
    ASSERT_EQ(shown.size(), 4u);
    // The arguments are amount, second amount, debt share and second debt share. 10000 splits into
    // 7000 and 3000; in the box below, the second amount of 20000 splits likewise into 14000 and
    // 6000.
    EXPECT_EQ(shown[0].currencyReward, Currency(FundType::Cash, 7000, 0, 3000));
    EXPECT_EQ(shown[1].giftBoxRewards, std::vector<Currency>{Currency(FundType::Cash, 7000, 14000, 3000, 6000)});
    // The stand-in for credits is not split.
    EXPECT_EQ(shown[2].currencyReward, Currency(FundType::Cash, 1000));
    EXPECT_EQ(shown[3].carReward, 9);
    // The table itself holds the authored amounts.
    EXPECT_EQ(db.rewards[0].currencyReward, Currency(FundType::Cash, 10000));

    // The split travels with the claimed entry: the plain form keeps its debt share of 3000 next
    // to the 7000.
    PlayerRewardsData record;
    record.ClaimDailyReward(shown[1], false);
    EXPECT_EQ(record.claimedDailyRewards[0].currencies[0].GetValue(), 7000);
    EXPECT_EQ(record.claimedDailyRewards[0].currencies[0].GetDebt(), 3000);
}

class FakeAvatar : public IAvatar {
public:
    explicit FakeAvatar(std::int32_t id) : id(id) {}
    std::int32_t ID() const override { return id; }
    FundType Currency() const override { return FundType::Gold; }
    std::int32_t Price() const override { return 0; }

    std::int32_t id;
};

// Makes a new object per call, so the test compares ids and not pointers. An id other than 3 gives
// null, which GetAvatarReward passes on.
class Avatars : public ProfileCatalogueServices {
public:
    std::shared_ptr<const IAvatar> GetAvatar(std::int32_t id) override {
        return id == 3 ? std::make_shared<FakeAvatar>(3) : nullptr;
    }
};

TEST_F(DailyRewardsTest, AnAvatarEntryNamesItsCatalogueAvatar) {
    Avatars avatars;
    const testing_support::ScopedService<ProfileCatalogueServices> installedProfileCatalogue(avatars);
    DailyReward reward;
    reward.type = DailyRewardType::Avatar;
    reward.avatarReward = 3;
    ASSERT_NE(reward.GetAvatarReward(), nullptr);
    EXPECT_EQ(reward.GetAvatarReward()->ID(), 3);
    reward.avatarReward = 4;
    EXPECT_EQ(reward.GetAvatarReward(), nullptr);
}

TEST_F(DailyRewardsTest, TheAuthoredTableHoldsAMonth) {
    // The shared instance, unlike the local tables above. 28 is a lower bound, the length of the
    // shortest month.
    const DB& db = DB::Instance();
    EXPECT_GE(db.rewards.size(), 28u);
}

} // namespace
