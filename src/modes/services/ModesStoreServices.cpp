/*
 * With no store installed, an interstitial fails within the call, and only the show listener hears
 * of it.
 */
#include "modes/services/ModesStoreServices.h"

#include "modes/IAdShowListener.h"

namespace Module::Core {

void ModesStoreServices::DisplayInterstitialAd(IInterstitialAdListener& closed, IAdShowListener& shown) {
    (void)closed;
    shown.OnAdFailToShow(AdPlacement::GameOver);
}

} // namespace Module::Core
