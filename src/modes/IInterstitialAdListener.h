#pragma once

#include "data/records/AdPlacement.h"

namespace Module::Core {

// Told by the advert service when the game-over interstitial it showed has closed.
class IInterstitialAdListener {
public:
    virtual ~IInterstitialAdListener() = default;

    virtual void OnAdClosed(AdPlacement placement) = 0;
};

} // namespace Module::Core
