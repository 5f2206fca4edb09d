/*
 * Follows purchases from the tap to the saved inventory and the confirmed order, with the sandbox
 * store giving the answers. A test starts the store with StartStore, buys through Buy or
 * BuyProduct, and then compares what the listener heard, what PlayerDB holds and whether the order
 * is confirmed. Restart stands for the next run of the game over the same data folder: what is
 * read after it comes from the save, and an order left unconfirmed is handed over again by the
 * next StartStore.
 */
#include "store/StoreFixture.h"

#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"

#include <gtest/gtest.h>

namespace store_tests {
namespace {

TEST_F(StoreTest, TheStoreStartsWithTheSandboxPrices) {
    StartStore();
    ASSERT_TRUE(Module::Store::PurchasingManager::IsReady());
    EXPECT_EQ(Store().GetSku("cash_10k")->storePrice, "$0.99");
    // 99 with two decimal places, the same amount as the text $0.99.
    EXPECT_EQ(Store().GetSku("cash_10k")->price, (Money{99, 2}));
}

TEST_F(StoreTest, EachSheetAnswerReachesTheListener) {
    struct Case {
        Answer answer;
        Status status;
        std::int32_t cashAdded;
    };
    const Case cases[] = {
        {Answer::Buy, Status::Verified, 10000},
        {Answer::Cancel, Status::UserCanceled, 0},
        {Answer::DeclineCard, Status::Declined, 0},
        {Answer::PayLater, Status::Deferred, 0},
    };
    for (const Case& row : cases) {
        StartStore();
        listener.heard.clear();
        // Read anew for each row: the cash of the Buy row stays in the save across Restart, so
        // only the difference can be compared.
        const std::int32_t before = PlayerDB::Inventory().cash;
        Buy("cash_10k", row.answer);
        ASSERT_EQ(listener.heard.size(), 1u) << static_cast<int>(row.answer);
        EXPECT_EQ(listener.heard[0], std::make_pair(std::string("cash_10k"), row.status));
        EXPECT_EQ(PlayerDB::Inventory().cash - before, row.cashAdded);
        EXPECT_FALSE(feedback.locked);
        EXPECT_FALSE(Store().IsPurchasing);
        Restart();
        // Follows Restart because that replaces the sandbox; the reset has to act on the account
        // the next row will use.
        sandbox->Account().Reset();
    }
}

TEST_F(StoreTest, ACashPackIsSavedBeforeTheStoreConfirmsIt) {
    StartStore();
    const std::int32_t before = PlayerDB::Inventory().cash;
    Buy("cash_10k", Answer::Buy);
    EXPECT_EQ(PlayerDB::Inventory().cash, before + 10000);
    EXPECT_EQ(PlayerDB::Inventory().purchasedCash, 10000);
    EXPECT_EQ(feedback.seen.back(), "toast Notify.Msg.IapSuccess 2");
    const engine::SandboxOrder* order = Order("cash_10k");
    ASSERT_NE(order, nullptr);
    EXPECT_TRUE(order->confirmed);
    // No StartStore follows, so the sum can come only from the save and not from a second delivery
    // of the order.
    Restart();
    EXPECT_EQ(PlayerDB::Inventory().cash, before + 10000);
}

TEST_F(StoreTest, AnOrderHandedOverTwiceIsGrantedOnce) {
    StartStore();
    const std::int32_t before = PlayerDB::Inventory().cash;
    Buy("cash_10k", Answer::Buy);
    // The confirmation is lost: the store hands the order over again at the next start.
    const std::string orderId = Order("cash_10k")->orderId;
    sandbox->Account().Find(orderId)->confirmed = false;
    // Restart builds a new sandbox from the account file, so a flag changed only in memory would
    // be lost.
    ASSERT_TRUE(sandbox->Account().Save().Succeeded());
    Restart();
    StartStore();
    EXPECT_EQ(PlayerDB::Inventory().cash, before + 10000);
    // The repeated order adds no cash but must still be confirmed, or the store would hand it over
    // at each start.
    EXPECT_TRUE(Order("cash_10k")->confirmed);
}

TEST_F(StoreTest, ASecondTapDuringAPurchaseStartsNothing) {
    StartStore();
    // Calls BuyProduct directly, with no answer queued, so the sheet stays open while the second
    // tap comes.
    Store().BuyProduct(*Store().GetSku("cash_10k"), "shop_screen", &listener);
    RecordingListener second;
    Store().BuyProduct(*Store().GetSku("gold_50"), "shop_screen", &second);
    // No frame has run since the second tap: the refusal reaches its listener within the call.
    ASSERT_EQ(second.heard.size(), 1u);
    EXPECT_EQ(second.heard[0].second, Status::StoreCanceled);
    ASSERT_TRUE(sandbox->SheetOpen());
    sandbox->Answer(Answer::Cancel);
    RunUntilSettled();
    EXPECT_EQ(listener.heard.back().second, Status::UserCanceled);
}

TEST_F(StoreTest, AnUnknownProductIsNotAvailable) {
    StartStore();
    // Only the product's own id changes. The next lookup still finds it under the old key, so
    // BuyProduct gets a product the sandbox does not sell.
    Store().GetSku("cash_10k")->id = "cash_unknown";
    Store().BuyProduct(*Store().GetSku("cash_10k"), "shop_screen", &listener);
    RunUntilSettled();
    ASSERT_EQ(listener.heard.size(), 1u);
    EXPECT_EQ(listener.heard[0].second, Status::ProductNotAvailable);
    EXPECT_FALSE(feedback.locked);
}

TEST_F(StoreTest, PayLaterThenPaidIsDeliveredOnceWithItsGifts) {
    StartStore();
    const std::int32_t gold = PlayerDB::Inventory().gold;
    Buy("cash_200k", Answer::PayLater);
    EXPECT_EQ(listener.heard.back().second, Status::Deferred);
    EXPECT_EQ(feedback.seen.back(), "toast Notify.Msg.DeferredPurchase 4");
    EXPECT_EQ(PlayerDB::Inventory().deferredPurchases.size(), 1u);
    const std::string orderId = Order("cash_200k")->orderId;
    Restart();
    ASSERT_TRUE(sandbox->Account().Load());
    // Paid before StartStore, so the delivery happens during the start, with no purchase of the
    // player under way.
    ASSERT_TRUE(sandbox->Pay(orderId));
    StartStore();
    EXPECT_EQ(PlayerDB::Inventory().purchasedCash, 200000);
    EXPECT_EQ(PlayerDB::Inventory().gold, gold + 50);
    EXPECT_TRUE(PlayerDB::Inventory().deferredPurchases.empty());
    EXPECT_TRUE(Order("cash_200k")->confirmed);
    // A further run must add neither the cash nor the gift of 50 gold again.
    Restart();
    StartStore();
    EXPECT_EQ(PlayerDB::Inventory().purchasedCash, 200000);
    EXPECT_EQ(PlayerDB::Inventory().gold, gold + 50);
}

TEST_F(StoreTest, AFreshSaveRestoresABoughtTankAndARefundTakesItBack) {
    StartStore();
    Buy("tank_10", Answer::Buy);
    EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 10);
    EXPECT_EQ(feedback.seen.back(), "toast Notify.Msg.TankUpgraded 2");
    const std::string orderId = Order("tank_10")->orderId;
    Shutdown();
    // Removes the player's save but leaves the sandbox account, which still knows the order.
    // Shutdown has to come first, since its flush would write the save again.
    std::filesystem::remove(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE);
    Boot();
    // 6 is the capacity of a fresh save; the bought tank returns only once the store has started.
    EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 6);
    StartStore();
    EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 10);
    EXPECT_EQ(PlayerDB::Inventory().purchaseData.size(), 1u);
    Restart();
    ASSERT_TRUE(sandbox->Account().Load());
    ASSERT_TRUE(sandbox->Refund(orderId));
    StartStore();
    EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 6);
    EXPECT_TRUE(PlayerDB::Inventory().purchaseData.empty());
}

TEST_F(StoreTest, ACarOfTheClassicGroupOpensItsVersusRaces) {
    StartStore();
    Buy("car_30006", Answer::Buy);
    EXPECT_TRUE(PlayerDB::Cars().Contains(30006));
    EXPECT_TRUE(PlayerDB::Games().IsCarGroupUnlocked(Module::Cars::CarGroup::CLASSIC));
    Buy("car_500005", Answer::Buy);
    EXPECT_TRUE(PlayerDB::Cars().Contains(500005));
    // Owning a car is not enough to open this group: 500005 is granted, yet GRC stays locked.
    EXPECT_FALSE(PlayerDB::Games().IsCarGroupUnlocked(Module::Cars::CarGroup::GRC));
}

TEST_F(StoreTest, ACarMissingFromTheCatalogueFailsAndStaysUnconfirmed) {
    StartStore();
    // The product keeps its store id and only the car behind it is changed, so the payment goes
    // through and the grant is what fails.
    Store().GetCarProduct(30006, false)->carId = 39999;
    Buy("car_30006", Answer::Buy);
    EXPECT_EQ(listener.heard.back().second, Status::Failed);
    EXPECT_TRUE(PlayerDB::Inventory().purchaseData.empty());
    EXPECT_FALSE(Order("car_30006")->confirmed);
}

} // namespace
} // namespace store_tests
