#pragma once

#include "data/services/ServiceSlot.h"

// What the UI needs of the store and the ads, declared here for them to provide. The do-nothing service stands for
// "no store and no ad service": nothing is being bought and no ad is on screen.
class UiStoreServices : public ServiceSlot<UiStoreServices> {
public:
    virtual ~UiStoreServices() = default;

    // The ad service exists and a full-screen ad is on screen (Advert.AdShowing).
    virtual bool AdShowing() { return false; }
    // The store is in the middle of a purchase (PurchasingManager.IsPurchasing).
    virtual bool IsPurchasing() { return false; }
    // One of the store's offer screens is open: the special offers menu, or the bundle, car, rewarded-video or
    // rewarded-interstitial offer popup.
    virtual bool OfferPopupOpen() { return false; }
};
