/*
 * Gives the store tests a listener that turns each callback into a short line of text, so a test
 * can compare what happened, and in which order, with plain strings. Enum values are written as
 * their numbers, which ties the expected strings to the order of those enums. The table of sheet
 * outcomes is shared by the test that taps the sheet's buttons and the one that queues answers.
 */
#pragma once

#include "engine/device/Purchasing.h"
#include "engine/device/StoreSandbox.h"

#include <optional>
#include <string>
#include <vector>

namespace device_test {

// Everything the sandbox says, in order; purchases are answered Pending unless told otherwise.
class RecordingListener : public engine::IStoreListener {
public:
    std::vector<std::string> events;
    std::vector<engine::StoreProduct> products;
    std::vector<engine::StorePurchase> purchases;
    // Tests set this to Complete to finish a purchase at once; with Pending it is handed over
    // again at the next start.
    engine::PurchaseProcessingResult answer = engine::PurchaseProcessingResult::Pending;

    void OnInitialized(const std::vector<engine::StoreProduct>& sold) override {
        products = sold;
        events.push_back("initialized");
    }
    void OnInitializeFailed(engine::StoreInitFailure reason, const std::string&) override {
        events.push_back("init failed " + std::to_string(static_cast<int>(reason)));
    }
    void OnProductQueryFailed(int retry) override { events.push_back("query failed " + std::to_string(retry)); }
    void OnServiceDisconnected() override { events.push_back("disconnected"); }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::StorePurchase& purchase) override {
        purchases.push_back(purchase);
        events.push_back("purchase " + purchase.productId + " " + std::to_string(static_cast<int>(purchase.state)));
        return answer;
    }
    // The suffix tells a missing description from a given one without fixing its wording: a
    // declined card gives "failed cash_small 5 described", or "failed cash_small 5" with no
    // description.
    void OnPurchaseFailed(const std::string& productId, engine::PurchaseFailureReason reason,
                          const std::optional<std::string>& description) override {
        events.push_back("failed " + productId + " " + std::to_string(static_cast<int>(reason)) +
                         (description ? " described" : ""));
    }
    void OnDeferredPurchase(const engine::StorePurchase& purchase) override {
        events.push_back("deferred " + purchase.productId);
    }
};

// What the listener hears last of a purchase of "cash_small" for each answer of the sheet.
struct SheetOutcome {
    engine::StoreSandbox::SheetAnswer answer;
    std::string event;
};
// A static inside an inline function is one table for all files that include this header, built at
// the first call.
inline const std::vector<SheetOutcome>& SheetOutcomes() {
    using Answer = engine::StoreSandbox::SheetAnswer;
    static const std::vector<SheetOutcome> outcomes = {
        {Answer::Buy, "purchase cash_small 0"},
        {Answer::PayLater, "purchase cash_small 1"},
        {Answer::DeclineCard, "failed cash_small 5 described"},
        {Answer::Cancel, "failed cash_small 4 described"},
    };
    return outcomes;
}

} // namespace device_test
