#pragma once

#include "data/records/AdPlacement.h"
#include "data/services/ServiceSlot.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

class Sku;

namespace Module::Core {

class IAdShowListener;
class IInterstitialAdListener;

// What the game modes ask of the advert service beyond the rewarded adverts the UI already asks for. The store
// installs its implementation; without one no interstitial is ever loaded.
class ModesStoreServices : public ServiceSlot<ModesStoreServices> {
public:
    virtual ~ModesStoreServices() = default;

    // Raised with true when a full-screen advert comes on screen and with false when it closes
    // (Advert.OnAdShowStateChanged); the advert service raises it.
    static inline StaticEvent<Callback<bool>> OnAdShowStateChanged;

    // Preloads the placement's rewarded interstitial when the advert rules allow it
    // (Advert.LoadRewardedInterstitialAd).
    virtual void LoadRewardedInterstitialAd(AdPlacement placement) { (void)placement; }
    // Preloads the game-over interstitial when interstitials are on and the view cap allows
    // (Advert.LoadInterstitialAd).
    virtual void LoadInterstitialAd() {}
    // The game-over interstitial is loaded and may be shown now (Advert.CanShowInterstitial).
    virtual bool CanShowInterstitial() { return false; }
    // Shows the loaded interstitial and reports its close or its failure (Advert.DisplayInterstitialAd); with none
    // loaded it fails at once.
    virtual void DisplayInterstitialAd(IInterstitialAdListener& closed, IAdShowListener& shown);
    // The bundle marked as the welcome offer, kept alive by the store; null without one
    // (PurchasingManager.GetWelcomeBundleOffer).
    virtual Sku* GetWelcomeBundleOffer() { return nullptr; }
};

} // namespace Module::Core
