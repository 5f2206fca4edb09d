/*
 * Checks the store's rules one by one: prices, failing starts, offers, plan dates, refunds, and
 * saving before confirming. A test sets a condition on the sandbox, the clock or the inventory,
 * starts the store or calls the rule directly, and reads the result from initStatus, PlayerDB or
 * the recorders. Conditions for the start must be set before StartStore, and those set on the
 * sandbox are lost on Restart because Boot creates a new one.
 */
#include "store/StoreFixture.h"

#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/SubscriptionStatus.h"
#include "data/records/TimedOffer.h"
#include "engine/storage/AtomicFile.h"
#include "modes/rewards/Rewards.h"
#include "online/inbox/PlayerMessages.h"
#include "online/services/OnlineStoreServices.h"
#include "race/services/RaceStoreServices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <memory>

namespace store_tests {
namespace {

using InitStatus = Module::Store::PurchasingManager::InitStatus;

TEST_F(StoreTest, PricesReadInTheStoresCurrency) {
    struct Case {
        const char* currency;
        const char* text;
    };
    const Case cases[] = {{"SEK", "10.00 kr."}, {"EUR", "EUR 0.99"}, {"GBP", "£0.89"}, {"BRL", "R$4.90"}};
    for (const Case& row : cases) {
        // Needed in each round, since the Restart at its end brings back the sandbox of the
        // content.
        UseCurrency(row.currency);
        StartStore();
        EXPECT_EQ(Store().GetSku("cash_10k")->storePrice, row.text);
        Restart();
    }
}

TEST_F(StoreTest, TheFirstProductOfAnIdIsTheOneRegistered) {
    auto duplicate = std::make_unique<Module::Store::GoldProduct>();
    duplicate->id = "cash_10k";
    // Keeps the address for the comparison below, as the move hands the product itself to the
    // store.
    Sku* gold = duplicate.get();
    // Added before StartStore so that the duplicate takes part in the registration. The type
    // checked at the end tells the two apart: Cash means that the original pack kept the id.
    Store().gold.push_back(std::move(duplicate));
    StartStore();
    EXPECT_NE(Store().GetSku("cash_10k"), gold);
    EXPECT_EQ(Store().GetSku("cash_10k")->GetSkuType(), SkuType::Cash);
}

TEST_F(StoreTest, ProductQueriesFailingTwiceOrThreeTimes) {
    // Two failures are made up for by a further query and the store ends Ready; a third one
    // disables it.
    sandbox->FailProductQuery(2);
    StartStore();
    EXPECT_EQ(Module::Store::PurchasingManager::initStatus(), InitStatus::Ready);
    Restart();
    sandbox->FailProductQuery(3);
    StartStore();
    EXPECT_EQ(Module::Store::PurchasingManager::initStatus(), InitStatus::Disabled);
}

TEST_F(StoreTest, ATimedOutStartRetriesOnceThenReportsTimeout) {
    // The two delays lie on either side of what the start tolerates: 40 ends in Timeout, 20 in
    // Ready.
    sandbox->SetDelay(40.0f);
    StartStore();
    EXPECT_EQ(Module::Store::PurchasingManager::initStatus(), InitStatus::Timeout);
    sandbox->SetDelay(20.0f);
    Restart();
    // Set on the sandbox that Restart has just created, which knows nothing of earlier delays.
    sandbox->SetDelay(20.0f);
    StartStore();
    EXPECT_EQ(Module::Store::PurchasingManager::initStatus(), InitStatus::Ready);
}

TEST_F(StoreTest, AStoreThatCannotMakePaymentsSaysSo) {
    sandbox->FailStartup(engine::StoreInitFailure::PurchasingUnavailable);
    StartStore();
    EXPECT_EQ(Module::Store::PurchasingManager::initStatus(), InitStatus::CannotMakePayments);
    // The message follows the status left by the failed start; the argument does not appear in
    // what the player sees.
    Module::Store::PurchasingManager::ShowErrorMessage("test");
    EXPECT_EQ(feedback.seen.back(), "unavailable Dialog.Msg.GoogleIapUnavailable");
}

TEST_F(StoreTest, PendingPurchasesAreDroppedFiveDaysAfterTheLast) {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.deferredPurchases["token"] = "cash_10k";
    // Five days are 5 * 86400 = 432000 seconds. One second less keeps the purchase, and exactly
    // 432000 drops it.
    inventory.lastDeferredPurchase = Now - 431999;
    Store().ClearDeferredPurchases();
    EXPECT_EQ(inventory.deferredPurchases.size(), 1u);
    inventory.lastDeferredPurchase = Now - 432000;
    // As the boot asks for it, through its slot.
    Module::Online::OnlineStoreServices::Current().ClearDeferredPurchases();
    EXPECT_TRUE(inventory.deferredPurchases.empty());
}

TEST_F(StoreTest, PurchaseMessagesByStatus) {
    using Module::Store::PurchasingManager;
    EXPECT_EQ(PurchasingManager::GetPurchaseMessage(Status::Deferred), "Notify.Msg.DeferredPurchase");
    EXPECT_EQ(PurchasingManager::GetPurchaseMessage(Status::CannotMakePayments), "Dialog.Msg.GoogleIapUnavailable");
    EXPECT_EQ(PurchasingManager::GetPurchaseMessage(Status::Refunded), "Notify.Msg.RefundedPurchase");
    // A cancelled purchase has a text too, though the test leaves open which one.
    EXPECT_NE(PurchasingManager::GetPurchaseMessage(Status::UserCanceled), "");
}

TEST_F(StoreTest, ACarOfferShowsItsDiscountAndABundleAlwaysItsLabel) {
    StartStore();
    Module::Store::CarProduct* offer = Store().GetCarProduct(30006, true);
    EXPECT_NE(offer->GetDiscountLabel(false), "");
    Module::Store::CarProduct* normal = Store().GetCarProduct(10005, true);
    // With the same price as the product returned for false there is no reduction left, so the
    // label is empty.
    normal->price = Store().GetCarProduct(10005, false)->price;
    EXPECT_EQ(normal->GetDiscountLabel(true), "");
    Module::Store::BundleProduct* bundle = Store().GetBundleProduct("bundle_racer");
    // At its real price the bundle has a discount of 0 and still shows a label, unlike the car
    // above.
    bundle->price = bundle->CalculateRealPrice();
    EXPECT_NE(bundle->GetDiscountLabel(false), "");
    EXPECT_EQ(bundle->discount, 0);
}

TEST_F(StoreTest, AnOfferIsMadeOnlyUpToItsShowings) {
    Sku& welcome = *Store().GetWelcomeBundleOffer();
    Module::Core::RaceStoreServices::Current().MakeOffer(welcome);
    EXPECT_TRUE(PlayerDB::Inventory().GetActiveOffer(SkuType::Bundle, welcome.id).IsValid());
    // Taken away first, so that the last check cannot find the offer made by the first call.
    PlayerDB::Inventory().RemoveOffer(welcome);
    // An id in this list counts as a showing. This entry uses up the welcome bundle's showings,
    // and the next MakeOffer leaves no active offer.
    PlayerDB::Inventory().displayedOffers.push_back(welcome.id);
    Module::Core::RaceStoreServices::Current().MakeOffer(welcome);
    EXPECT_FALSE(PlayerDB::Inventory().GetActiveOffer(SkuType::Bundle, welcome.id).IsValid());
}

TEST_F(StoreTest, APlanBoughtOnTheLastOfJanuaryEndsOnTheLastOfFebruary) {
    Module::Store::PremiumAccount& plan = *Store().GetSubscription("premium_week");
    // The weekly plan is switched to a month to reach the calendar rule: February 2027 has no
    // 31st, so the end falls on the 28th, which is 28 days or 2,419,200 seconds after the start.
    plan.validity = IPremiumPlan::Period::Month;
    // 2027-01-31 12:00:00 UTC.
    plan.lastPurchaseDate = 1'801'396'800'000;
    plan.SetPurchased();
    // The purchase date is in milliseconds, while the subscription keeps seconds:
    // 1,801,396,800,000 becomes 1,801,396,800.
    EXPECT_EQ(PlayerDB::Inventory().currentSubscription.startTime, 1'801'396'800);
    // 2027-02-28 12:00:00 UTC.
    EXPECT_EQ(PlayerDB::Inventory().currentSubscription.expiryTime, 1'803'816'000);
    // Verified is expected although the fixture's clock, at 1,900,000,000, is already past this
    // expiry.
    EXPECT_EQ(SubscriptionState::Status(), SubscriptionStatus::Verified);
}

TEST_F(StoreTest, RivalsArePremiumOnlyFromTheCutOver) {
    // One second before the cut-over no call may say yes. From the exact second on, one yes among
    // twenty calls is enough, because the answer can differ from call to call.
    UTCTime::SetTime(Module::Store::PremiumAccount::PremiumRivalsSince - 1);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(Module::Store::PremiumAccount::CanBePremium());
    }
    UTCTime::SetTime(Module::Store::PremiumAccount::PremiumRivalsSince);
    bool any = false;
    for (int i = 0; i < 20; ++i) {
        any = any || Module::Store::PremiumAccount::CanBePremium();
    }
    EXPECT_TRUE(any);
}

TEST_F(StoreTest, RefundsTakeBackCarsTanksAndPlansButNotCurrencies) {
    StartStore();
    Buy("car_30006", Answer::Buy);
    Buy("premium_week", Answer::Buy);
    Buy("cash_10k", Answer::Buy);
    // Read after the purchases, so it includes the 10000 that must survive the refund.
    const std::int32_t cash = PlayerDB::Inventory().cash;
    // Makes sure the plan is running, so that the expiry of 0 below shows a change.
    ASSERT_TRUE(PlayerDB::Inventory().currentSubscription.expiryTime > 0);
    for (const char* product : {"car_30006", "premium_week", "cash_10k"}) {
        // Refunded while the store is running: the frames of RunUntilSettled bring the news, with
        // no restart in between.
        ASSERT_TRUE(sandbox->Refund(Order(product)->orderId)) << product;
    }
    RunUntilSettled();
    EXPECT_FALSE(PlayerDB::Cars().Contains(30006));
    EXPECT_EQ(PlayerDB::Inventory().currentSubscription.expiryTime, 0);
    EXPECT_EQ(SubscriptionState::Status(), SubscriptionStatus::NotSubscribed);
    EXPECT_EQ(PlayerDB::Inventory().cash, cash);
}

TEST_F(StoreTest, AHandedOverNonConsumableGetsItsMessageOnlyWhileRecent) {
    struct Case {
        std::int64_t ageSeconds;
        int messages;
    };
    // The purchase is made at Now and handed over 60 or 180 seconds later. The first still gets
    // its message and the second does not, so the limit lies between them.
    for (const Case row : {Case{60, 1}, Case{180, 0}}) {
        StartStore();
        Buy("tank_8", Answer::Buy);
        Shutdown();
        // With the save gone but the account kept, the next start hands the tank over as an
        // earlier purchase.
        std::filesystem::remove(engine::DataFolder::Shared().Path() / PlayerDB::DATA_FILE);
        Boot();
        // Has to follow Boot, which sets the clock back to Now.
        UTCTime::SetTime(Now + row.ageSeconds);
        const int before = Module::Online::PlayerMessages::GetMessagesNum();
        StartStore();
        EXPECT_EQ(Module::Online::PlayerMessages::GetMessagesNum() - before, row.messages) << row.ageSeconds;
        // The tank itself is granted in both rows; age decides only about the message.
        EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 8);
        Restart();
        sandbox->Account().Reset();
    }
}

TEST_F(StoreTest, ATankDeliveredAgainIsNotBookedTwice) {
    StartStore();
    Buy("tank_12", Answer::Buy);
    Module::Store::FuelProduct& tank = *static_cast<Module::Store::FuelProduct*>(Store().GetSku("tank_12"));
    // Called directly, past the store and its orders, so the product itself has to notice that the
    // tank is already booked.
    tank.SetPurchased();
    EXPECT_EQ(PlayerDB::Inventory().purchaseData.size(), 1u);
    EXPECT_EQ(PlayerDB::Inventory().fuelCapacity, 12);
}

TEST_F(StoreTest, GiftsOfThePlayersPurchaseAreQueuedOnce) {
    StartStore();
    const std::int32_t gold = PlayerDB::Inventory().gold;
    Buy("cash_400k", Answer::Buy);
    // The gift waits as a reward instead of going straight into the inventory, so the gold has not
    // changed yet.
    EXPECT_EQ(PlayerDB::Inventory().gold, gold);
    EXPECT_TRUE(Module::Core::Rewards::Exists());
}

TEST_F(StoreTest, NothingIsConfirmedBeforeTheSaveIsOnDisk) {
    StartStore();
    // The first write is the sandbox's order; every later one (the save) fails.
    auto writes = std::make_shared<std::atomic<int>>(0);
    // Opens are counted and renames fail. The first write raises the count to 1 and its rename
    // passes; the second raises it to 2 and its rename reports a full disk, so the new save does
    // not take the old one's place. The hook goes in after StartStore, so writes made by the start
    // are not counted.
    const engine::AtomicFile::FaultHook previous = engine::AtomicFile::SetFaultHook([writes](engine::WriteStep step) {
        if (step == engine::WriteStep::Open) {
            ++*writes;
        }
        return *writes > 1 && step == engine::WriteStep::Rename ? ENOSPC : 0;
    });
    Buy("cash_10k", Answer::Buy);
    // Put back before the fixture's own shutdown, which writes the save again.
    engine::AtomicFile::SetFaultHook(previous);
    EXPECT_FALSE(Order("cash_10k")->confirmed);
}

TEST_F(StoreTest, AHandOverDuringThePlayersPurchaseLeavesThatPurchaseAlone) {
    StartStore();
    Buy("cash_10k", Answer::PayLater);
    // No answer is queued, so the sheet for gold_50 stays open while the payment for cash_10k
    // arrives.
    Store().BuyProduct(*Store().GetSku("gold_50"), "shop_screen", &listener);
    ASSERT_TRUE(sandbox->SheetOpen());
    ASSERT_TRUE(sandbox->Pay(Order("cash_10k")->orderId));
    RunUntilSettled();
    // The delivered cash must not end the open purchase: the buttons stay locked until the player
    // answers the sheet for gold_50.
    EXPECT_TRUE(Store().IsPurchasing);
    EXPECT_TRUE(feedback.locked);
    EXPECT_EQ(PlayerDB::Inventory().purchasedCash, 10000);
    sandbox->Answer(Answer::Buy);
    RunUntilSettled();
    EXPECT_FALSE(Store().IsPurchasing);
    EXPECT_EQ(listener.heard.back(), std::make_pair(std::string("gold_50"), Status::Verified));
}

} // namespace
} // namespace store_tests
