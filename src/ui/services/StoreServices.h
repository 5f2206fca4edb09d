#pragma once

#include "data/records/AdPlacement.h"
#include "data/records/Currency.h"
#include "data/services/ServiceSlot.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

#include <string>

// What the UI needs of the store and the ads, declared here for them to provide. The do-nothing service stands for
// "no store and no ad service": nothing is being bought, no ad is on screen, the store never becomes ready and an
// advert request ends in the "ads unavailable" notice.
class UiStoreServices : public ServiceSlot<UiStoreServices> {
public:
    virtual ~UiStoreServices() = default;

    // Raised by the free-gifts menu when the free gifts are reset and a new gift box is available
    // (GiftBoxAdsMenu.OnFreeGiftsReset).
    static inline StaticEvent<Callback<>> OnFreeGiftsReset;

    // The ad service exists and a full-screen ad is on screen (Advert.AdShowing).
    virtual bool AdShowing() { return false; }
    // The store is in the middle of a purchase (PurchasingManager.IsPurchasing).
    virtual bool IsPurchasing() { return false; }
    // One of the store's offer screens is open: the special offers menu, or the bundle, car, rewarded-video or
    // rewarded-interstitial offer popup.
    virtual bool OfferPopupOpen() { return false; }

    // The player's consent allows adverts and the ad service has initialised (Advert.IsInitialized).
    virtual bool AdsInitialized() { return false; }
    // Preloads the placement's rewarded ad when the player's advert limits allow it (Advert.LoadRewardedAd).
    virtual void LoadRewardedAd(AdPlacement placement, bool isDouble) {
        (void)placement;
        (void)isDouble;
    }
    // Tells the player why adverts cannot be shown, initialising the service when that may help; onClosed runs
    // once an initialisation succeeded (Advert.DisplayError).
    virtual void DisplayAdError(Callback<> onClosed);
    // Opens the free-gifts menu (GiftBoxAdsMenu.OpenAds).
    virtual void OpenGiftBoxAds();

    // The store's settings (PurchasingManager) are loaded; Load reads them in. Without a store there is nothing
    // to load.
    virtual bool StoreSettingsLoaded() { return true; }
    virtual void LoadStoreSettings() {}
    // The store service is initialised and ready (PurchasingManager.IsReady).
    virtual bool StoreReady() { return false; }
    // Initialises the store service (behind the loading cover unless inBackground); true when it is ready.
    virtual engine::Task<bool> InitializeStore(bool inBackground) {
        (void)inBackground;
        co_return false;
    }
    // Hides the loading cover and tells the player why the store cannot be used (PurchasingManager.ShowErrorMessage).
    virtual void ShowStoreErrorMessage(const std::string& location);
    // The tab the store menu opens on (StoreMenu.defaultFund) and whether it opens on its offers (StoreMenu.offers).
    virtual void SetStoreDefaultFund(FundType fund) { (void)fund; }
    virtual void SetStoreOffers(bool offers) { (void)offers; }
};
