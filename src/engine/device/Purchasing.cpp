/*
 * Keeps the one installed store and a fallback that answers start-up and purchases with
 * PurchasingUnavailable. Current() returns the fallback while the installed pointer is null, so
 * callers need no null check.
 */
#include "engine/device/Purchasing.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {

namespace {

Purchasing unavailable;
Purchasing* installed = nullptr;
[[maybe_unused]] const bool resetRegistered = StaticState::AddReset([] {
    installed = nullptr;
    unavailable = Purchasing();
});

} // namespace

Purchasing& Purchasing::Current() {
    return installed != nullptr ? *installed : unavailable;
}

bool Purchasing::IsInstalled() {
    return installed != nullptr;
}

Purchasing* Purchasing::Install(Purchasing* store) {
    Purchasing* previous = installed;
    installed = store;
    return previous;
}

void Purchasing::Initialize(const std::vector<StoreProductDefinition>& products, IStoreListener& storeListener) {
    (void)products;
    // Kept so that a later InitiatePurchase can report its failure; until then the pointer is null
    // and a purchase attempt gets no answer at all.
    listener = &storeListener;
    Log::Info("No store on this device: purchasing is unavailable");
    storeListener.OnInitializeFailed(StoreInitFailure::PurchasingUnavailable, "No store on this device");
}

void Purchasing::InitiatePurchase(const std::string& productId) {
    if (listener != nullptr) {
        listener->OnPurchaseFailed(productId, PurchaseFailureReason::PurchasingUnavailable,
                                   std::string("No store on this device"));
    }
}

} // namespace engine
