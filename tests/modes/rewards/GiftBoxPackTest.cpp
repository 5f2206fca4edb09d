/*
 * Builds gift boxes and poster packs through their factory methods and checks what they hold
 * before anything is claimed. A double box made from a list of currencies consists of two inner
 * boxes, a regular one with the plain amounts and a premium one whose amounts also depend on the
 * player's balance. Rewards, listener and career event sit on the inner boxes, while the outer box
 * has none of its own. The balance has to be set before the box is created, since the amounts are
 * settled at that moment.
 */
#include "modes/rewards/GiftBoxPack.h"
#include "cars/catalogue/CarDB.h"
#include "data/settings/DefaultSettings.h"
#include "modes/rewards/CarPosterReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/PosterPack.h"
#include "modes/rewards/RewardsFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Module::Core;
using modes_test::CountingListener;

class GiftBoxPackTest : public modes_test::RewardsFixture {};

// The currencies of a box's rewards, in order.
std::vector<Currency> Paid(const GiftBoxPack& box) {
    std::vector<Currency> paid;
    // A box may have no list at all; it then reads as empty, which is what the rows expecting {}
    // compare with.
    if (box.rewards) {
        for (const auto& reward : *box.rewards) {
            // The cast is to a reference, so a reward of another class throws std::bad_cast
            // instead of being skipped.
            paid.push_back(dynamic_cast<const CurrencyReward&>(*reward).currency);
        }
    }
    return paid;
}

struct PremiumCase {
    const char* name;
    Currency currency;
    // The player's balance of the kind, as an offset from its premium limit.
    std::int32_t aboveLimit;
    std::vector<Currency> prize;
    std::vector<Currency> premium;
};

TEST_F(GiftBoxPackTest, APremiumBoxPaysThePlainAmountOnlyToAPlayerAboveTheLimit) {
    const std::int32_t cashLimit = DefaultSettings::Instance().premiumCashLimit;
    const std::int32_t goldLimit = DefaultSettings::Instance().premiumGoldLimit;
    // With 1000 plain and 1200 premium, a balance at the limit still gets 1200 in the premium box,
    // and one coin more brings it down to 1000. An amount without a plain counterpart (0, 25)
    // stays 25 even above the limit, and credits keep their 3 because neither limit applies to
    // them.
    const std::vector<PremiumCase> cases = {
        {"cash below the limit",
         Currency(FundType::Cash, 1000, 1200),
         -1,
         {Currency(FundType::Cash, 1000)},
         {Currency(FundType::Cash, 0, 1200)}},
        {"cash at the limit",
         Currency(FundType::Cash, 1000, 1200),
         0,
         {Currency(FundType::Cash, 1000)},
         {Currency(FundType::Cash, 0, 1200)}},
        {"cash above the limit",
         Currency(FundType::Cash, 1000, 1200),
         1,
         {Currency(FundType::Cash, 1000)},
         {Currency(FundType::Cash, 0, 1000)}},
        {"gold above the limit",
         Currency(FundType::Gold, 10, 13),
         1,
         {Currency(FundType::Gold, 10)},
         {Currency(FundType::Gold, 0, 10)}},
        {"only a premium amount", Currency(FundType::Cash, 0, 25), 1, {}, {Currency(FundType::Cash, 0, 25)}},
        {"credits",
         Currency(FundType::Credits, 2, 3),
         1,
         {Currency(FundType::Credits, 2)},
         {Currency(FundType::Credits, 0, 3)}},
        {"no premium amount", Currency(FundType::Cash, 700), -1, {Currency(FundType::Cash, 700)}, {}},
        {"debts stay",
         Currency(FundType::Cash, 900, 1100, 100, 120),
         -1,
         {Currency(FundType::Cash, 900, 0, 100, 120)},
         {Currency(FundType::Cash, 0, 1100, 100, 120)}},
    };
    for (const PremiumCase& row : cases) {
        SCOPED_TRACE(row.name);
        // Both balances get the same offset, so a row needs no field for which limit it tests. The
        // limits come from the settings, which keeps the rows valid when those change.
        Wallet().cash = cashLimit + row.aboveLimit;
        Wallet().gold = goldLimit + row.aboveLimit;
        const auto twin = DoubleGiftBox::Create({row.currency}, "vs_game_over", 30001, nullptr);
        EXPECT_EQ(Paid(*twin->regular), row.prize);
        EXPECT_EQ(Paid(*twin->premium), row.premium);
        EXPECT_TRUE(twin->regular->IsPrizeBox());
        EXPECT_TRUE(twin->premium->IsPremiumBox());
    }
}

TEST_F(GiftBoxPackTest, CareerBoxesBookTheirRewardsOnTheEvent) {
    CountingListener listener;
    const auto twin = DoubleGiftBox::Create({Currency(FundType::Gold, 4, 6)}, "career_champ_go", 2, 5, &listener);
    for (const GiftBoxPack* box : {twin->regular.get(), twin->premium.get()}) {
        const auto& reward = dynamic_cast<const CurrencyReward&>(*(*box->rewards)[0]);
        EXPECT_EQ(reward.seasonInd, 2);
        EXPECT_EQ(reward.eventInd, 5);
        EXPECT_EQ(box->listener, &listener);
    }
    // Code that wants the rewards or the listener of a double box has to go to its inner boxes.
    EXPECT_EQ(twin->RewardsNum(), 0);
    EXPECT_EQ(twin->listener, nullptr);
}

TEST_F(GiftBoxPackTest, AFreeBoxHoldsItsNonNullRewardsInOrder) {
    auto reward = CurrencyReward::Create(Currency(FundType::Gold, 5), "giftbox_watch_ads");
    // Null arguments are skipped rather than stored, so one reward out of three arguments gives a
    // count of 1.
    const auto box = GiftBoxPack::CreateFreeBox(nullptr, reward, nullptr);
    ASSERT_EQ(box->RewardsNum(), 1);
    EXPECT_EQ((*box->rewards)[0], reward);
    EXPECT_TRUE(box->IsFreeBox());

    // With nothing but nulls no box reaches the queue, not even an empty one.
    Rewards::CreateFreeGiftBox(nullptr, nullptr, nullptr);
    EXPECT_EQ(Queue().Count(), 0);
}

TEST_F(GiftBoxPackTest, APosterPackHoldsPartsOfItsCar) {
    const auto pack = PosterPack::Create(*Module::Cars::CarDB::GetCar(ClassicCarId));
    // AddPosterPart returns the pack, so calls chain, and each part's reward takes over the pack's
    // car id.
    pack->AddPosterPart(3, "lucky_time_vs").AddPosterPart(8, "lucky_time_vs");
    EXPECT_EQ(pack->carId, ClassicCarId);
    EXPECT_EQ(pack->GetCar(), Module::Cars::CarDB::GetCar(ClassicCarId));
    ASSERT_EQ(pack->RewardsNum(), 2);
    EXPECT_EQ(dynamic_cast<const CarPosterReward&>(*(*pack->rewards)[1]).partIndex, 8);
    EXPECT_EQ((*pack->rewards)[1]->carId, ClassicCarId);
}

} // namespace
