#include "store/StoreFixture.h"

#include "engine/crypto/Base64.h"
#include "engine/crypto/Ed25519.h"
#include "engine/resources/Content.h"
#include "store/ReceiptCheck.h"
#include "store/catalogue/Discount.h"

#include <gtest/gtest.h>

namespace store_tests {
namespace {

TEST(DiscountTest, CarDiscountsRoundHalvesToEvenAndBundlesRoundUp) {
    using Module::Store::CalculateDiscount;
    using Module::Store::CeilingDiscount;
    EXPECT_EQ(CalculateDiscount({1000, 2}, {875, 2}), 12);
    EXPECT_EQ(CalculateDiscount({1000, 2}, {865, 2}), 14);
    EXPECT_LE(CalculateDiscount({1000, 2}, {1000, 2}), 0);
    EXPECT_LE(CalculateDiscount({0, 2}, {500, 2}), 0);
    EXPECT_EQ(CeilingDiscount({1000, 2}, {879, 2}), 13);
    EXPECT_EQ(CeilingDiscount({1000, 2}, {1000, 2}), 0);
}

TEST_F(StoreTest, EveryBundleHoldsItsThreePartsAndEveryCarBundleTwoCars) {
    for (const auto& bundle : Store().bundles) {
        EXPECT_TRUE(bundle->cashProduct && bundle->goldProduct && bundle->creditProduct) << bundle->id;
    }
    for (const auto& bundle : Store().carBundles) {
        EXPECT_GE(bundle->GetCars().size(), 2u) << bundle->id;
    }
    for (const auto& car : Store().cars) {
        EXPECT_NE(car->GetCarData(), nullptr) << car->id;
        EXPECT_NE(Store().GetCarProduct(car->carId, false), nullptr) << car->id;
    }
    EXPECT_NE(Store().GetWelcomeBundleOffer(), nullptr);
    EXPECT_EQ(Store().goldPurchaseLimit, 20000);
}

TEST_F(StoreTest, TheSandboxSellsEveryProductOfTheCatalogue) {
    StartStore();
    for (const auto& pack : Store().cash) {
        EXPECT_FALSE(pack->storePrice.empty()) << pack->id;
    }
    for (const auto& car : Store().cars) {
        EXPECT_FALSE(car->storePrice.empty()) << car->id;
    }
}

TEST_F(StoreTest, OffersForNeedsTakeLargeEnoughPacksThenTheLargestOnes) {
    std::vector<Sku*> offers;
    Store().GetOffersForNeeds(FundType::Gold, offers, 40, 3, false);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0]->amount, 50);
    EXPECT_EQ(offers[2]->amount, 400);
    offers.clear();
    Store().GetOffersForNeeds(FundType::Gold, offers, 1500, 3, false);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0]->amount, 400);
    EXPECT_EQ(offers[2]->amount, 2000);
}

TEST(CurrencySymbolTest, KronaAndUnknownCodes) {
    using Module::Store::PurchasingManager;
    EXPECT_EQ(PurchasingManager::GetCurrencySymbol("SEK"), "kr.");
    EXPECT_EQ(PurchasingManager::GetCurrencySymbol(" USD "), "$");
    EXPECT_EQ(PurchasingManager::GetCurrencySymbol("EUR"), "EUR ");
}

TEST(FailureStatusTest, ReasonsWithAndWithoutDescription) {
    using Module::Store::PurchasingManager;
    using Reason = engine::PurchaseFailureReason;
    using Status = Module::Store::PurchaseStatus;
    struct Case {
        Reason reason;
        Status described;
        Status bare;
    };
    const Case cases[] = {
        {Reason::PurchasingUnavailable, Status::Failed, Status::Failed},
        {Reason::ExistingPurchasePending, Status::StoreCanceled, Status::StoreCanceled},
        {Reason::ProductUnavailable, Status::Failed, Status::Failed},
        {Reason::SignatureInvalid, Status::Failed, Status::Failed},
        {Reason::UserCancelled, Status::UserCanceled, Status::UserCanceled},
        {Reason::PaymentDeclined, Status::Declined, Status::StoreCanceled},
        {Reason::DuplicateTransaction, Status::StoreCanceled, Status::StoreCanceled},
        {Reason::Unknown, Status::StoreCanceled, Status::StoreCanceled},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(PurchasingManager::FailureStatus(row.reason, true), row.described) << static_cast<int>(row.reason);
        EXPECT_EQ(PurchasingManager::FailureStatus(row.reason, false), row.bare) << static_cast<int>(row.reason);
    }
}

TEST(ReceiptCheckTest, OnlyAnUnchangedReceiptOfTheSandboxKeyPasses) {
    const std::string key = engine::Content::ReadText(engine::Content::Root() / engine::StoreSandbox::KeyFile).value();
    const std::string other = "-----BEGIN PRIVATE KEY-----\n"
                              "MC4CAQAwBQYDK2VwBCIEIEXNrRTW/QGWy9pwsE83nij+SNRkBy3eWh6t8XP75Jtl\n"
                              "-----END PRIVATE KEY-----\n";
    const Module::Store::ReceiptCheck check(engine::Ed25519::PublicKeyOf(key).value());
    engine::StorePurchase purchase{"cash_10k", "tok", "SBX.0001", engine::StorePurchaseState::Purchased, 5, "", ""};
    purchase.receipt = R"({"orderId":"SBX.0001","productId":"cash_10k","purchaseState":"purchased",)"
                       R"("purchaseTime":5,"purchaseToken":"tok","store":"StoreSandbox"})";
    const auto sign = [&purchase](const std::string& pem) {
        return engine::Base64::Encode(engine::Ed25519::Sign(pem, engine::ToBytes(purchase.receipt)).value());
    };
    purchase.signature = sign(key);
    EXPECT_TRUE(check.Verify(purchase));

    engine::StorePurchase changedByte = purchase;
    changedByte.receipt[12] = '2';
    EXPECT_FALSE(check.Verify(changedByte));
    engine::StorePurchase otherKey = purchase;
    otherKey.signature = sign(other);
    EXPECT_FALSE(check.Verify(otherKey));
    engine::StorePurchase swappedProduct = purchase;
    swappedProduct.productId = "gold_2000";
    EXPECT_FALSE(check.Verify(swappedProduct));
    engine::StorePurchase falseState = purchase;
    falseState.state = engine::StorePurchaseState::Pending;
    EXPECT_FALSE(check.Verify(falseState));
}

} // namespace
} // namespace store_tests
