/*
 * Checks the store sandbox without its sheet on screen: answers are queued ahead, frames are run,
 * and the listener's record is compared. Open makes a new sandbox and listener over the same
 * account file and Start initializes them, so the pair plays a restart of the game. What one run
 * leaves in the account, such as unconfirmed, owned, pending or refunded orders, is then seen in
 * what the next run hands over.
 */
#include "engine/device/StoreSandbox.h"
#include "engine/core/Json.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Ed25519.h"
#include "engine/device/RecordingStoreListener.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::PurchaseFailureReason;
using engine::StorePurchaseState;
using Answer = engine::StoreSandbox::SheetAnswer;
using device_test::RecordingListener;

// A product's number picks its entry in the price list: "tank" with 1 costs "4.99" in USD. With
// two decimals that is 499 minor units.
const engine::Json Catalogue = {
    {"decimals", 2},
    {"regions", {{"DE", "EUR"}, {"SE", "SEK"}}},
    {"pricePoints", {{"USD", {"0.99", "4.99"}}, {"SEK", {"10.00", "50.00"}}}},
    {"products", {{"cash_small", 0}, {"tank", 1}}},
};

// The last product is missing from the catalogue on purpose: initialization must leave it out, and
// buying it must fail.
const std::vector<engine::StoreProductDefinition> Products = {
    {"cash_small", engine::StoreProductType::Consumable},
    {"tank", engine::StoreProductType::NonConsumable},
    {"not_in_sandbox", engine::StoreProductType::Consumable},
};

std::string Key() {
    return engine::Content::ReadText(engine::Content::Root() / engine::StoreSandbox::KeyFile).value_or("");
}

class StoreSandboxTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Open();
    }
    // A sandbox over the same account file, as the next run of the game makes it.
    void Open() {
        // The new listener has no events and answers Pending again, so a test that wants Complete
        // has to set it after each Open.
        listener = std::make_unique<RecordingListener>();
        sandbox = std::make_unique<engine::StoreSandbox>(AccountFile(), Key(), Catalogue, "USD");
        // A fixed clock makes the purchase time in a receipt predictable.
        sandbox->SetClock([] { return std::int64_t{1'900'000'000'000}; });
    }
    // Kept apart from Open so that a test can script failures or change the listener's answer in
    // between.
    void Start() {
        sandbox->Initialize(Products, *listener);
        RunFrames(2);
    }
    // The answer is queued before the purchase starts, so the sheet is answered without a touch.
    void Buy(const std::string& productId, Answer answer) {
        sandbox->QueueAnswer(answer);
        sandbox->InitiatePurchase(productId);
        RunFrames(2);
    }
    std::filesystem::path AccountFile() const { return folder.Path() / engine::StoreSandbox::AccountFile; }

    testing_support::TempFolder folder;
    std::unique_ptr<RecordingListener> listener;
    std::unique_ptr<engine::StoreSandbox> sandbox;
};

TEST_F(StoreSandboxTest, StartsWithTheProductsItSellsAtTheirPrices) {
    Start();
    ASSERT_EQ(listener->events, (std::vector<std::string>{"initialized"}));
    ASSERT_EQ(listener->products.size(), 2u);
    EXPECT_EQ(listener->products[0].id, "cash_small");
    EXPECT_EQ(listener->products[0].priceMinor, 99);
    EXPECT_EQ(listener->products[1].priceMinor, 499);
    EXPECT_EQ(listener->products[1].isoCurrencyCode, "USD");
    EXPECT_TRUE(sandbox->IsInitialized());
}

// Both separators are understood. A region missing from the catalogue, like JP, and a locale with
// no region, like "C", both give USD.
TEST_F(StoreSandboxTest, TheCurrencyFollowsTheRegion) {
    EXPECT_EQ(engine::StoreSandbox::CurrencyOfRegion(Catalogue, "de_DE"), "EUR");
    EXPECT_EQ(engine::StoreSandbox::CurrencyOfRegion(Catalogue, "sv-SE"), "SEK");
    EXPECT_EQ(engine::StoreSandbox::CurrencyOfRegion(Catalogue, "ja_JP"), "USD");
    EXPECT_EQ(engine::StoreSandbox::CurrencyOfRegion(Catalogue, "C"), "USD");
}

TEST_F(StoreSandboxTest, EachSheetAnswerGivesItsOutcome) {
    for (const device_test::SheetOutcome& row : device_test::SheetOutcomes()) {
        // Each answer needs a new account: the unpaid order of PayLater would otherwise make the
        // next purchase fail with reason 1.
        std::filesystem::remove(AccountFile());
        Open();
        Start();
        Buy("cash_small", row.answer);
        EXPECT_EQ(listener->events.back(), row.event);
        EXPECT_FALSE(sandbox->SheetOpen());
    }
}

TEST_F(StoreSandboxTest, ReceiptsAreSignedByTheSandboxKey) {
    Start();
    Buy("cash_small", Answer::Buy);
    ASSERT_EQ(listener->purchases.size(), 1u);
    const engine::StorePurchase& purchase = listener->purchases[0];
    const auto signature = engine::Base64::Decode(purchase.signature);
    ASSERT_TRUE(signature);
    // The signature covers the receipt's exact bytes, so it is checked on the text as delivered;
    // parsing and writing it again could change those bytes.
    EXPECT_TRUE(engine::Ed25519::Verify(engine::Ed25519::PublicKeyOf(Key()).value(), engine::ToBytes(purchase.receipt),
                                        *signature));
    const engine::Json receipt = engine::ParseJson(purchase.receipt).value();
    EXPECT_EQ(receipt["orderId"], purchase.orderId);
    EXPECT_EQ(receipt["purchaseToken"], purchase.token);
    EXPECT_EQ(receipt["productId"], "cash_small");
    EXPECT_EQ(receipt["purchaseState"], "purchased");
    EXPECT_EQ(receipt["purchaseTime"], 1'900'000'000'000);
}

TEST_F(StoreSandboxTest, AnUnconfirmedPurchaseIsHandedOverAgainUntilConfirmed) {
    Start();
    Buy("cash_small", Answer::Buy);
    const std::string token = listener->purchases.at(0).token;
    Open();
    Start();
    // The listener is new, so this one purchase is the repeated delivery, and the equal token
    // shows that it is the same order and not a second one.
    ASSERT_EQ(listener->purchases.size(), 1u);
    EXPECT_EQ(listener->purchases[0].token, token);
    sandbox->ConfirmPendingPurchase(token);
    Open();
    Start();
    EXPECT_TRUE(listener->purchases.empty());
}

TEST_F(StoreSandboxTest, OwnedNonConsumablesAreRestoredAtEveryStart) {
    listener->answer = engine::PurchaseProcessingResult::Complete;
    Start();
    Buy("tank", Answer::Buy);
    Open();
    Start();
    // The purchase was completed in the first run, but a non-consumable stays owned and is handed
    // over again. A completed consumable is not, as the test before shows.
    ASSERT_EQ(listener->purchases.size(), 1u);
    EXPECT_EQ(listener->purchases[0].productId, "tank");
    // An owned non-consumable cannot be bought twice, so even a queued Buy ends in failure 6.
    Buy("tank", Answer::Buy);
    EXPECT_EQ(listener->events.back(), "failed tank 6 described");
}

TEST_F(StoreSandboxTest, PayingAPendingOrderHandsItOverAsPurchased) {
    Start();
    Buy("cash_small", Answer::PayLater);
    const std::string orderId = listener->purchases.at(0).orderId;
    EXPECT_TRUE(sandbox->IsPurchasePending("cash_small"));
    // While an order waits for payment, the same product cannot be bought again, whatever the
    // sheet would answer.
    Buy("cash_small", Answer::Buy);
    EXPECT_EQ(listener->events.back(), "failed cash_small 1 described");
    EXPECT_TRUE(sandbox->Pay(orderId));
    RunFrames(2);
    EXPECT_EQ(listener->events.back(), "purchase cash_small 0");
    // Pending here means unpaid, not unconfirmed: the listener still answers Pending, yet the
    // product no longer counts as pending once paid. A second payment finds nothing to pay.
    EXPECT_FALSE(sandbox->IsPurchasePending("cash_small"));
    EXPECT_FALSE(sandbox->Pay(orderId));
}

TEST_F(StoreSandboxTest, ARefundIsHandedOverAtTheNextStart) {
    listener->answer = engine::PurchaseProcessingResult::Complete;
    Start();
    Buy("tank", Answer::Buy);
    const std::string orderId = listener->purchases.at(0).orderId;
    Open();
    // This run never calls Start, so the account is loaded by hand before an order in it can be
    // refunded.
    ASSERT_TRUE(sandbox->Account().Load());
    EXPECT_TRUE(sandbox->Refund(orderId));
    Open();
    // Completing the refund settles it, which is why the run after this one reports only
    // "initialized". The refunded tank is not restored as owned either.
    listener->answer = engine::PurchaseProcessingResult::Complete;
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialized", "purchase tank 2"}));
    Open();
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialized"}));
}

TEST_F(StoreSandboxTest, ScriptedFailuresAndUnknownProducts) {
    // The listener hears each failed query with its number, and no "initialized" follows within
    // these frames.
    sandbox->FailProductQuery(3);
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"query failed 1", "query failed 2", "query failed 3"}));
    Open();
    sandbox->FailStartup(engine::StoreInitFailure::PurchasingUnavailable);
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"init failed 0"}));
    Open();
    sandbox->DisconnectAtStartup();
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"disconnected"}));
    Open();
    Start();
    sandbox->InitiatePurchase("not_in_sandbox");
    RunFrames(2);
    EXPECT_EQ(listener->events.back(), "failed not_in_sandbox 2 described");
    // The second argument leaves out the description, so the event lacks the "described" that the
    // other failures carry.
    sandbox->FailNextPurchase(PurchaseFailureReason::PaymentDeclined, false);
    sandbox->InitiatePurchase("cash_small");
    RunFrames(2);
    EXPECT_EQ(listener->events.back(), "failed cash_small 5");
}

TEST_F(StoreSandboxTest, AnswersWaitForTheScriptedDelay) {
    sandbox->SetDelay(1.0f);
    // Initialize is called directly because Start runs frames of its own, which would add to the
    // measured time. Nothing arrives by 0.9 seconds; the answer is there by 1.1.
    sandbox->Initialize(Products, *listener);
    RunSeconds(0.9f);
    EXPECT_TRUE(listener->events.empty());
    RunSeconds(0.2f);
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialized"}));
}

TEST_F(StoreSandboxTest, AnAccountThatDoesNotLoadIsKeptAside) {
    // An output stream does not create folders, so the parent has to exist before the broken file
    // is written.
    std::filesystem::create_directories(AccountFile().parent_path());
    std::ofstream(AccountFile()) << "{ not json";
    Start();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"initialized"}));
    EXPECT_FALSE(sandbox->Account().LoadError().empty());
    // The name is free again after the start: the broken file was moved away and no new account
    // was written in its place.
    EXPECT_FALSE(std::filesystem::exists(AccountFile()));
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AccountFile().parent_path())) {
        // The name is matched by its start, since what follows "corrupt-" is not fixed, and
        // exactly one copy may be kept.
        kept += entry.path().filename().string().starts_with("account.json.corrupt-") ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
}

} // namespace
